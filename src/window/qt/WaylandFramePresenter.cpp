#include "window/qt/WaylandFramePresenter.h"

#include <qpa/qplatformnativeinterface.h>
#include <wayland-client.h>
#include <QAbstractEventDispatcher>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QWindow>

#include <poll.h>
#include <sys/mman.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "window/qt/BlockScale.h"

namespace cube {

namespace {

TWaylandFramePresenter* gPresenter = nullptr;
bool gTried = false;

// How long a compositor may keep a replaced buffer before frames stop taking this way.
constexpr int kReleaseTimeoutMs = 1000;

struct TGlobals {
  wl_compositor* Compositor = nullptr;
  wl_subcompositor* Subcompositor = nullptr;
  wl_shm* Shm = nullptr;
};

void Announced(void* Data, wl_registry* Registry, uint32_t Name, const char* Interface,
               uint32_t Version) {
  auto& globals = *static_cast<TGlobals*>(Data);
  if (std::strcmp(Interface, wl_compositor_interface.name) == 0 && Version >= 4) {
    // Version 4 damages in buffer pixels.
    globals.Compositor =
        static_cast<wl_compositor*>(wl_registry_bind(Registry, Name, &wl_compositor_interface, 4));
  } else if (std::strcmp(Interface, wl_subcompositor_interface.name) == 0) {
    globals.Subcompositor = static_cast<wl_subcompositor*>(
        wl_registry_bind(Registry, Name, &wl_subcompositor_interface, 1));
  } else if (std::strcmp(Interface, wl_shm_interface.name) == 0) {
    globals.Shm = static_cast<wl_shm*>(wl_registry_bind(Registry, Name, &wl_shm_interface, 1));
  }
}

void Removed(void*, wl_registry*, uint32_t) {}

const wl_registry_listener kRegistryListener = {Announced, Removed};

void BufferReleased(void* Data, wl_buffer*) {
  static_cast<TWaylandBuffer*>(Data)->Held = false;
}

const wl_buffer_listener kBufferListener = {BufferReleased};

// Lets the compositor's buffer go; what it still shows stays shown from its own mapping.
void DestroyBuffer(TWaylandBuffer& Buffer) {
  wl_buffer_destroy(Buffer.Buffer);
  Buffer.Buffer = nullptr;
  Buffer.Held = false;
}

}  // namespace

TWaylandFramePresenter* TWaylandFramePresenter::Instance() {
  if (!gTried && QCoreApplication::instance() != nullptr) {
    gTried = true;
    if (QGuiApplication::platformName().startsWith(QLatin1String("wayland"))) {
      QPlatformNativeInterface* native = QGuiApplication::platformNativeInterface();
      auto* display =
          native == nullptr
              ? nullptr
              : static_cast<wl_display*>(native->nativeResourceForIntegration("wl_display"));
      if (display != nullptr) {
        gPresenter = new TWaylandFramePresenter(display);
        if (!gPresenter->FUsable) {
          delete gPresenter;
          gPresenter = nullptr;
        }
      }
    }
    // Gone with the toolkit, whose connection it uses; a new toolkit may try again.
    qAddPostRoutine(&TWaylandFramePresenter::Release);
  }
  return gPresenter;
}

void TWaylandFramePresenter::Release() {
  delete gPresenter;
  gPresenter = nullptr;
  gTried = false;
}

wl_surface* TWaylandFramePresenter::SurfaceOf(void* Window) {
  QPlatformNativeInterface* native = QGuiApplication::platformNativeInterface();
  auto* window = static_cast<QWindow*>(Window);
  if (native == nullptr || window == nullptr || window->handle() == nullptr)
    return nullptr;
  return static_cast<wl_surface*>(native->nativeResourceForWindow("surface", window));
}

TWaylandFramePresenter::TWaylandFramePresenter(wl_display* Display)
    : FDisplay(Display), FQueue(wl_display_create_queue(Display)) {
  // The globals are asked for on our queue, so that the toolkit's thread never runs our
  // listeners.
  auto* display = static_cast<wl_display*>(wl_proxy_create_wrapper(FDisplay));
  wl_proxy_set_queue(reinterpret_cast<wl_proxy*>(display), FQueue);
  wl_registry* registry = wl_display_get_registry(display);
  wl_proxy_wrapper_destroy(display);
  TGlobals globals;
  wl_registry_add_listener(registry, &kRegistryListener, &globals);
  const bool answered = wl_display_roundtrip_queue(FDisplay, FQueue) >= 0;
  wl_registry_destroy(registry);
  FCompositor = globals.Compositor;
  FSubcompositor = globals.Subcompositor;
  FShm = globals.Shm;
  // Every compositor takes XRGB8888, whose fourth byte it ignores: the words as they are.
  FUsable = answered && FCompositor != nullptr && FSubcompositor != nullptr && FShm != nullptr;
  if (FUsable) {
    // Releases are taken whenever the event loop is about to wait, after the frames, so that
    // they cost a frame nothing: the toolkit's thread wakes the loop when it has read them.
    if (QAbstractEventDispatcher* loop = QAbstractEventDispatcher::instance()) {
      FLoopWaits = QObject::connect(loop, &QAbstractEventDispatcher::aboutToBlock,
                                    [this] { TakeReleases(); });
    }
    // A section's buffers go with it; before a frame is drawn, the compositor lets go of those
    // it no longer shows.
    FWatch = std::make_unique<TSectionWatch>([this](uint64_t Serial) { SectionReleased(Serial); },
                                             [this] { WaitForReleases(); });
    FSender = std::make_unique<TRequestSender>([display = FDisplay] { wl_display_flush(display); });
  }
}

TWaylandFramePresenter::~TWaylandFramePresenter() {
  QObject::disconnect(FLoopWaits);
  FSender.reset();
  // Frame areas that outlive the toolkit's connection let their objects go while it is there.
  for (TWaylandFrameArea* area : FAreas) {
    area->Destroy();
    area->FPresenter = nullptr;
  }
  FWatch.reset();
  for (auto& [serial, section] : FSections) {
    for (auto& [key, buffer] : section.Buffers)
      DestroyBuffer(*buffer);
    wl_shm_pool_destroy(section.Pool);
  }
  if (FShm != nullptr)
    wl_shm_destroy(FShm);
  if (FSubcompositor != nullptr)
    wl_subcompositor_destroy(FSubcompositor);
  if (FCompositor != nullptr)
    wl_compositor_destroy(FCompositor);
  wl_display_flush(FDisplay);
  wl_event_queue_destroy(FQueue);
}

std::shared_ptr<TWaylandBuffer> TWaylandFramePresenter::BufferFor(const TSectionShare& Share,
                                                                  int32_t Width, int32_t Height,
                                                                  int32_t RowBytes) {
  // The protocol's sizes and offsets are 32-bit.
  if (Share.FileBytes > size_t(INT32_MAX) || Share.Offset > size_t(INT32_MAX))
    return nullptr;
  TSection& section = FSections[Share.Serial];
  if (section.Pool == nullptr) {
    section.Pool = wl_shm_create_pool(FShm, Share.FileDescriptor, int32_t(Share.FileBytes));
  }
  std::shared_ptr<TWaylandBuffer>& buffer =
      section.Buffers[std::make_tuple(Share.Offset, Width, Height, RowBytes)];
  if (!buffer) {
    buffer = std::make_shared<TWaylandBuffer>();
    buffer->Buffer = wl_shm_pool_create_buffer(section.Pool, int32_t(Share.Offset), Width, Height,
                                               RowBytes, WL_SHM_FORMAT_XRGB8888);
    wl_buffer_add_listener(buffer->Buffer, &kBufferListener, buffer.get());
  }
  return buffer;
}

void TWaylandFramePresenter::SectionReleased(uint64_t Serial) {
  const auto found = FSections.find(Serial);
  if (found == FSections.end())
    return;
  for (auto& [key, buffer] : found->second.Buffers)
    DestroyBuffer(*buffer);
  wl_shm_pool_destroy(found->second.Pool);
  FSections.erase(found);
  wl_display_flush(FDisplay);
}

bool TWaylandFramePresenter::HoldsReplacedBuffers() const {
  for (const auto& [serial, section] : FSections)
    for (const auto& [key, buffer] : section.Buffers)
      if (buffer->Held && !buffer->Shown)
        return true;
  return false;
}

void TWaylandFramePresenter::TakeReleases() {
  // Those of the scaled copies too, which no section's wait asks for.
  if (FUsable && !TakeEvents())
    FUsable = false;
}

bool TWaylandFramePresenter::TakeEvents() {
  return wl_display_dispatch_queue_pending(FDisplay, FQueue) >= 0;
}

bool TWaylandFramePresenter::AwaitEvents(int TimeoutMs) {
  // The toolkit's thread reads the connection too: whoever reads last takes in the events of
  // every queue, ours included.
  if (wl_display_prepare_read_queue(FDisplay, FQueue) != 0)
    return TakeEvents();  // some have come already
  if (wl_display_flush(FDisplay) < 0 && errno != EAGAIN) {
    wl_display_cancel_read(FDisplay);
    return false;
  }
  pollfd fd{wl_display_get_fd(FDisplay), POLLIN, 0};
  if (poll(&fd, 1, TimeoutMs) <= 0) {
    wl_display_cancel_read(FDisplay);
    return false;
  }
  if (wl_display_read_events(FDisplay) < 0)
    return false;
  return TakeEvents();
}

bool TWaylandFramePresenter::WaitForReleases() {
  if (!FUsable)
    return false;
  // The releases are normally taken between frames, and nothing is left to wait for.
  while (HoldsReplacedBuffers()) {
    if (!AwaitEvents(kReleaseTimeoutMs)) {
      FUsable = false;
      return false;
    }
  }
  return true;
}

TWaylandFrameArea::TWaylandFrameArea(TWaylandFramePresenter& Presenter) : FPresenter(&Presenter) {
  Presenter.FAreas.insert(this);
}

TWaylandFrameArea::~TWaylandFrameArea() {
  if (FPresenter == nullptr)
    return;
  Destroy();
  FPresenter->FAreas.erase(this);
}

void TWaylandFrameArea::Destroy() {
  if (FShown)
    FShown->Shown = false;
  FShown.reset();
  ReleaseScaledCopies();
  if (FSubsurface != nullptr)
    wl_subsurface_destroy(FSubsurface);
  if (FSurface != nullptr)
    wl_surface_destroy(FSurface);
  FSubsurface = nullptr;
  FSurface = nullptr;
  FParent = nullptr;
}

void TWaylandFrameArea::Forget() {
  if (FPresenter != nullptr)
    Destroy();
}

void TWaylandFrameArea::Withdraw() {
  if (FPresenter == nullptr)
    return;
  Destroy();
  wl_display_flush(FPresenter->FDisplay);
}

std::shared_ptr<TWaylandBuffer> TWaylandFrameArea::ScaledCopy(const TWordBlock& Block,
                                                              int32_t Scale) {
  TWaylandFramePresenter& presenter = *FPresenter;
  const int32_t width = Block.Width * Scale, height = Block.Height * Scale;
  const size_t bufferBytes = size_t(width) * size_t(height) * 4;
  if (FScaled.Width != width || FScaled.Height != height) {
    ReleaseScaledCopies();
    if (bufferBytes * 2 > size_t(INT32_MAX))
      return nullptr;
    const int fd = memfd_create("frame-area-scaled", MFD_CLOEXEC);
    if (fd < 0)
      return nullptr;
    void* bits = MAP_FAILED;
    if (ftruncate(fd, off_t(bufferBytes * 2)) == 0)
      bits = mmap(nullptr, bufferBytes * 2, PROT_READ | PROT_WRITE, MAP_SHARED, fd, 0);
    if (bits == MAP_FAILED) {
      close(fd);
      return nullptr;
    }
    FScaled.FileDescriptor = fd;
    FScaled.Bits = bits;
    FScaled.Bytes = bufferBytes * 2;
    FScaled.Width = width;
    FScaled.Height = height;
    FScaled.Pool = wl_shm_create_pool(presenter.FShm, fd, int32_t(bufferBytes * 2));
    for (int i = 0; i < 2; ++i) {
      auto buffer = std::make_shared<TWaylandBuffer>();
      buffer->Buffer = wl_shm_pool_create_buffer(FScaled.Pool, int32_t(bufferBytes * i), width,
                                                 height, width * 4, WL_SHM_FORMAT_XRGB8888);
      wl_buffer_add_listener(buffer->Buffer, &kBufferListener, buffer.get());
      FScaled.Buffers[i] = std::move(buffer);
    }
  }
  // The one the compositor does not hold: the other is normally shown, and what it showed before
  // has been released long since.
  for (;;) {
    for (int i = 0; i < 2; ++i) {
      if (!FScaled.Buffers[i]->Held) {
        ScaleBlock(Block.Pixels, Block.RowBytes, Block.Width, Block.Height, Scale,
                   reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(FScaled.Bits) +
                                               bufferBytes * size_t(i)),
                   width * 4);
        return FScaled.Buffers[i];
      }
    }
    if (!presenter.AwaitEvents(kReleaseTimeoutMs)) {
      presenter.FUsable = false;
      return nullptr;
    }
  }
}

void TWaylandFrameArea::ReleaseScaledCopies() {
  for (std::shared_ptr<TWaylandBuffer>& buffer : FScaled.Buffers)
    if (buffer)
      DestroyBuffer(*buffer);
  if (FScaled.Pool != nullptr)
    wl_shm_pool_destroy(FScaled.Pool);
  if (FScaled.Bits != nullptr)
    munmap(FScaled.Bits, FScaled.Bytes);
  if (FScaled.FileDescriptor >= 0)
    close(FScaled.FileDescriptor);
  FScaled = TScaledCopies();
}

bool TWaylandFrameArea::Put(wl_surface* Parent, int32_t X, int32_t Y, const TWordBlock& Block,
                            const std::optional<TSectionShare>& Share, int32_t Scale,
                            bool& Placed) {
  Placed = false;
  if (Parent == nullptr || FPresenter == nullptr || !FPresenter->FUsable || Scale < 1 ||
      (Scale == 1 && !Share)) {
    return false;
  }
  TWaylandFramePresenter& presenter = *FPresenter;
  const std::shared_ptr<TWaylandBuffer> buffer =
      Scale == 1 ? presenter.BufferFor(*Share, Block.Width, Block.Height, Block.RowBytes)
                 : ScaledCopy(Block, Scale);
  if (!buffer)
    return false;
  if (Parent != FParent) {
    // A window surface made again leaves the old subsurface without a parent.
    Destroy();
    FSurface = wl_compositor_create_surface(presenter.FCompositor);
    FSubsurface = wl_subcompositor_get_subsurface(presenter.FSubcompositor, FSurface, Parent);
    wl_subsurface_set_desync(FSubsurface);
    // Over the window, which paints the frame area too and calls it opaque.
    wl_subsurface_place_above(FSubsurface, Parent);
    // Pointer and touch go through to the window beneath.
    wl_region* none = wl_compositor_create_region(presenter.FCompositor);
    wl_surface_set_input_region(FSurface, none);
    wl_region_destroy(none);
    FParent = Parent;
    FBufferScale = 1;
    FX = X + 1;  // placed below
  }
  if (X != FX || Y != FY) {
    wl_subsurface_set_position(FSubsurface, X, Y);
    FX = X;
    FY = Y;
    Placed = true;
  }
  if (Scale != FBufferScale) {
    wl_surface_set_buffer_scale(FSurface, Scale);
    FBufferScale = Scale;
  }
  if (FShown)
    FShown->Shown = false;
  wl_surface_attach(FSurface, buffer->Buffer, 0, 0);
  wl_surface_damage_buffer(FSurface, 0, 0, Block.Width * Scale, Block.Height * Scale);
  wl_surface_commit(FSurface);
  buffer->Held = true;
  buffer->Shown = true;
  FShown = buffer;
  presenter.FSender->Send();
  return true;
}

}  // namespace cube
