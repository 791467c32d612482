#include "window/qt/X11FramePresenter.h"

#include <fcntl.h>
#include <sys/socket.h>
#include <xcb/shm.h>
#include <xcb/xcb.h>

#include <QCoreApplication>
#include <QGuiApplication>
#include <QSocketNotifier>

#include <algorithm>
#include <cstdlib>
#include <memory>

// Last: its macros (None, Bool, ...) would reach the toolkit's headers.
#include <X11/Xlib.h>

namespace cube {

namespace {

TX11FramePresenter* gPresenter = nullptr;
bool gTried = false;

template <class T>
using Reply = std::unique_ptr<T, decltype(&std::free)>;

template <class T>
Reply<T> Owned(T* reply) {
  return Reply<T>(reply, &std::free);
}

// Shared memory passed as a file reaches only a server on this machine.
bool IsLocal(xcb_connection_t* c) {
  sockaddr_storage address{};
  socklen_t length = sizeof(address);
  if (getsockname(xcb_get_file_descriptor(c), reinterpret_cast<sockaddr*>(&address), &length) != 0)
    return false;
  return address.ss_family == AF_UNIX;
}

// A 32-bit word per pixel, lowest byte first, rows of whole words: a 24-bit image in the words'
// own layout.
bool TakesWordsAsTheyAre(const xcb_setup_t* setup) {
  if (setup->image_byte_order != XCB_IMAGE_ORDER_LSB_FIRST)
    return false;
  for (xcb_format_iterator_t f = xcb_setup_pixmap_formats_iterator(setup); f.rem;
       xcb_format_next(&f)) {
    if (f.data->depth == 24)
      return f.data->bits_per_pixel == 32 && f.data->scanline_pad <= 32;
  }
  return false;
}

const xcb_screen_t* ScreenOf(const xcb_setup_t* setup, int number) {
  xcb_screen_iterator_t screens = xcb_setup_roots_iterator(setup);
  for (int i = 0; i < number && screens.rem; ++i)
    xcb_screen_next(&screens);
  return screens.rem ? screens.data : nullptr;
}

}  // namespace

TX11FramePresenter* TX11FramePresenter::Instance() {
  if (!gTried && QCoreApplication::instance() != nullptr) {
    gTried = true;
    gPresenter = Connect();
    // Gone with the toolkit, whose display it belongs to; a new toolkit may try again.
    qAddPostRoutine(&TX11FramePresenter::Release);
  }
  return gPresenter;
}

void TX11FramePresenter::Release() {
  delete gPresenter;
  gPresenter = nullptr;
  gTried = false;
}

TX11FramePresenter* TX11FramePresenter::Connect() {
  if (QGuiApplication::platformName() != QLatin1String("xcb"))
    return nullptr;
  auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
  if (x11 == nullptr || x11->display() == nullptr)
    return nullptr;
  // The display the toolkit opened, whichever way it was named.
  int screenNumber = 0;
  xcb_connection_t* c = xcb_connect(XDisplayString(x11->display()), &screenNumber);
  if (xcb_connection_has_error(c)) {
    xcb_disconnect(c);
    return nullptr;
  }
  auto* presenter = new TX11FramePresenter(c, screenNumber);
  if (!presenter->Usable()) {
    delete presenter;
    return nullptr;
  }
  return presenter;
}

TX11FramePresenter::TX11FramePresenter(xcb_connection_t* Connection, int ScreenNumber)
    : FConnection(Connection) {
  xcb_connection_t* c = FConnection;
  const xcb_setup_t* setup = xcb_get_setup(c);
  const xcb_screen_t* screen = ScreenOf(setup, ScreenNumber);
  if (screen == nullptr || !IsLocal(c) || !TakesWordsAsTheyAre(setup))
    return;
  const xcb_query_extension_reply_t* shm = xcb_get_extension_data(c, &xcb_shm_id);
  if (shm == nullptr || !shm->present)
    return;
  const auto version = Owned(xcb_shm_query_version_reply(c, xcb_shm_query_version(c), nullptr));
  // Segments passed as files came with version 1.2.
  if (!version || (version->major_version == 1 && version->minor_version < 2))
    return;
  FScreen = screen;
  FCompletionEvent = uint8_t(shm->first_event + XCB_SHM_COMPLETION);

  // A graphics context serves every drawable of its depth: made on a scratch pixmap of 24 bits.
  const xcb_pixmap_t scratch = xcb_generate_id(c);
  const xcb_gcontext_t gc = xcb_generate_id(c);
  const auto pixmapError =
      Owned(xcb_request_check(c, xcb_create_pixmap_checked(c, 24, scratch, screen->root, 1, 1)));
  if (pixmapError)
    return;
  const auto gcError =
      Owned(xcb_request_check(c, xcb_create_gc_checked(c, gc, scratch, 0, nullptr)));
  xcb_free_pixmap(c, scratch);
  if (gcError)
    return;
  // Frames are opaque rectangles: no exposure events for what the put cannot reach.
  const uint32_t noExposures = 0;
  xcb_change_gc(c, gc, XCB_GC_GRAPHICS_EXPOSURES, &noExposures);
  xcb_flush(c);
  FGc = gc;
  FWatch = std::make_unique<TSectionWatch>([this](uint64_t Serial) { SectionReleased(Serial); });
  // Completions are taken as they come, between frames, so that a put rarely waits for one.
  FEvents = std::make_unique<QSocketNotifier>(xcb_get_file_descriptor(c), QSocketNotifier::Read);
  QObject::connect(FEvents.get(), &QSocketNotifier::activated, [this] { TakeEvents(); });
  FSender = std::make_unique<TRequestSender>([c] { xcb_flush(c); });
}

TX11FramePresenter::~TX11FramePresenter() {
  FSender.reset();
  FWatch.reset();
  FEvents.reset();
  Finish();
  if (Usable()) {
    for (const auto& [serial, segment] : FSegments)
      if (segment != 0)
        xcb_shm_detach(FConnection, segment);
    xcb_free_gc(FConnection, FGc);
    xcb_flush(FConnection);
  }
  xcb_disconnect(FConnection);
}

bool TX11FramePresenter::Accepts(uint32_t Window) {
  if (!Usable())
    return false;
  xcb_connection_t* c = FConnection;
  const auto attributes =
      Owned(xcb_get_window_attributes_reply(c, xcb_get_window_attributes(c, Window), nullptr));
  const auto geometry = Owned(xcb_get_geometry_reply(c, xcb_get_geometry(c, Window), nullptr));
  if (!attributes || !geometry || geometry->depth != 24 || geometry->root != FScreen->root)
    return false;
  for (xcb_depth_iterator_t d = xcb_screen_allowed_depths_iterator(FScreen); d.rem;
       xcb_depth_next(&d)) {
    if (d.data->depth != 24)
      continue;
    for (xcb_visualtype_iterator_t v = xcb_depth_visuals_iterator(d.data); v.rem;
         xcb_visualtype_next(&v)) {
      if (v.data->visual_id == attributes->visual)
        return v.data->_class == XCB_VISUAL_CLASS_TRUE_COLOR && v.data->red_mask == 0xFF0000 &&
               v.data->green_mask == 0xFF00 && v.data->blue_mask == 0xFF;
    }
  }
  return false;
}

uint32_t TX11FramePresenter::Segment(const TSectionShare& Share) {
  const auto known = FSegments.find(Share.Serial);
  if (known != FSegments.end())
    return known->second;
  xcb_connection_t* c = FConnection;
  // The request takes the descriptor and closes it once sent: it gets a copy of the section's.
  const int fd = fcntl(Share.FileDescriptor, F_DUPFD_CLOEXEC, 0);
  uint32_t segment = 0;
  if (fd >= 0) {
    // Not waited for, since it is made by the first frame of the section: a refusal comes back
    // as an error among the events, before the put that uses it is settled (with an error too).
    segment = xcb_generate_id(c);
    FAttaching.emplace(xcb_shm_attach_fd(c, segment, fd, 1).sequence, Share.Serial);
  }
  // A refusal is kept too: it would only be refused again, frame after frame.
  FSegments.emplace(Share.Serial, segment);
  return segment;
}

void TX11FramePresenter::Take(const void* Event) {
  const auto* event = static_cast<const xcb_generic_event_t*>(Event);
  if ((event->response_type & 0x7F) == 0) {
    const auto refused =
        FAttaching.find(reinterpret_cast<const xcb_generic_error_t*>(event)->full_sequence);
    if (refused != FAttaching.end()) {
      if (const auto known = FSegments.find(refused->second); known != FSegments.end())
        known->second = 0;
      FAttaching.erase(refused);
    }
  }
  if (!Settles(Event))
    return;
  // The server answers in order: every attachment before the settled put has been made.
  FAttaching.erase(FAttaching.begin(), FAttaching.upper_bound(FPending->Request));
  FPending.reset();
}

void TX11FramePresenter::SectionReleased(uint64_t Serial) {
  const auto known = FSegments.find(Serial);
  if (known == FSegments.end())
    return;
  // The memory goes once the server has read it.
  if (FPending && FPending->Segment == known->second)
    Finish();
  const auto attaching = std::find_if(FAttaching.begin(), FAttaching.end(),
                                      [&](const auto& a) { return a.second == Serial; });
  if (attaching != FAttaching.end())
    FAttaching.erase(attaching);
  if (known->second != 0) {
    xcb_shm_detach(FConnection, known->second);
    xcb_flush(FConnection);
  }
  FSegments.erase(known);
}

bool TX11FramePresenter::Put(uint32_t Window, int32_t X, int32_t Y, int32_t Width, int32_t Height,
                             int32_t RowBytes, const TSectionShare& Share) {
  if (!Usable() || Width <= 0 || Height <= 0 || RowBytes % 4 != 0 || Width > RowBytes / 4 ||
      RowBytes / 4 > UINT16_MAX || Height > UINT16_MAX || X < INT16_MIN || X > INT16_MAX ||
      Y < INT16_MIN || Y > INT16_MAX) {
    return false;
  }
  // The server reads whole rows of the image the block lies in, the last one included.
  if (Share.Offset > Share.FileBytes ||
      uint64_t(RowBytes) * uint64_t(Height) > Share.FileBytes - Share.Offset ||
      Share.Offset > UINT32_MAX) {
    return false;
  }
  const uint32_t segment = Segment(Share);
  if (segment == 0)
    return false;

  Finish();
  xcb_connection_t* c = FConnection;
  const xcb_void_cookie_t put =
      xcb_shm_put_image(c, Window, FGc, uint16_t(RowBytes / 4), uint16_t(Height), 0, 0,
                        uint16_t(Width), uint16_t(Height), int16_t(X), int16_t(Y), 24,
                        XCB_IMAGE_FORMAT_Z_PIXMAP, 1, segment, uint32_t(Share.Offset));
  FSender->Send();
  FPending = TPending{Window, segment, put.sequence};
  return true;
}

void TX11FramePresenter::Finish() {
  // Written already, as a rule; if not, now, since nothing comes back for a put still queued.
  if (FPending)
    xcb_flush(FConnection);
  while (FPending) {
    xcb_generic_event_t* event = xcb_wait_for_event(FConnection);
    if (event == nullptr) {
      Disconnected();
      return;
    }
    Take(event);
    std::free(event);
  }
}

void TX11FramePresenter::TakeEvents() {
  while (xcb_generic_event_t* event = xcb_poll_for_event(FConnection)) {
    Take(event);
    std::free(event);
  }
  if (xcb_connection_has_error(FConnection))
    Disconnected();
}

bool TX11FramePresenter::Settles(const void* Event) const {
  if (!FPending)
    return false;
  // The server reports having read the words of a put with a completion event, or refuses the
  // put (its window has gone, say) with an error. Nothing else that comes here matters.
  const auto* event = static_cast<const xcb_generic_event_t*>(Event);
  const uint8_t type = event->response_type & 0x7F;
  if (type == 0)
    return reinterpret_cast<const xcb_generic_error_t*>(event)->full_sequence == FPending->Request;
  if (type != FCompletionEvent)
    return false;
  const auto* completion = reinterpret_cast<const xcb_shm_completion_event_t*>(event);
  return completion->drawable == FPending->Window && completion->shmseg == FPending->Segment;
}

void TX11FramePresenter::Disconnected() {
  // Nothing more goes this way.
  FPending.reset();
  FSegments.clear();
  FAttaching.clear();
  if (FEvents)
    FEvents->setEnabled(false);  // it may be the caller
  FGc = 0;
}

}  // namespace cube
