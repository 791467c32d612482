// Frames shown on a Wayland compositor straight from the shared memory of their bitmap section:
// the frame area is a subsurface of our own over the window, and its buffers are the sections'
// memory files, which the compositor reads where the renderer wrote them. Nothing is copied on
// our side, and nothing else of the window is painted with a frame.
//
// A compositor may read a buffer whenever it repaints, until a later buffer has replaced it and
// it says it has let it go. Its release takes the place of X11's completion: a section whose
// buffer the compositor still holds, other than the one it shows, is not drawn into again until
// the release has come (WaitForReleases, before every frame).
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <tuple>

#include <QObject>

#include "gdi/Gdi.h"
#include "window/qt/RequestSender.h"

struct wl_buffer;
struct wl_compositor;
struct wl_display;
struct wl_event_queue;
struct wl_shm;
struct wl_shm_pool;
struct wl_subcompositor;
struct wl_subsurface;
struct wl_surface;

namespace cube {

class TWaylandFramePresenter;

// A compositor's buffer made of a section's memory, and whether the compositor holds it.
struct TWaylandBuffer {
  wl_buffer* Buffer = nullptr;
  bool Held = false;   // attached and not yet released
  bool Shown = false;  // the last one a frame area attached
};

// Words handed over for the frame area: Width x Height of them, rows RowBytes apart.
struct TWordBlock {
  const uint32_t* Pixels;
  int32_t Width;
  int32_t Height;
  int32_t RowBytes;
};

// Where frames go for one window: a subsurface at the frame area's place, above the window's own
// surface, desynchronised so that a frame is shown without waiting for the toolkit's next paint
// of the window. It takes no input: clicks reach the window under it.
class TWaylandFrameArea {
 public:
  explicit TWaylandFrameArea(TWaylandFramePresenter& Presenter);
  ~TWaylandFrameArea();
  TWaylandFrameArea(const TWaylandFrameArea&) = delete;
  TWaylandFrameArea& operator=(const TWaylandFrameArea&) = delete;

  // Shows Block with its top-left corner at (X, Y) of Parent's surface, in the surface's own
  // (logical) pixels, on a window of Scale device pixels to the logical one. At 1 the compositor
  // reads the words where they lie, in the section Share describes, after this returns. At 2 or
  // more it takes a copy scaled up by whole blocks: a compositor's own scaling blends neighbouring
  // pixels. False, with nothing shown, where the block cannot go this way. Says in Placed when the
  // subsurface was made or moved: that takes effect only with the parent's next commit.
  bool Put(wl_surface* Parent, int32_t X, int32_t Y, const TWordBlock& Block,
           const std::optional<TSectionShare>& Share, int32_t Scale, bool& Placed);

  // Takes the subsurface off the screen for good; the window's own paint shows again.
  void Withdraw();

  // Lets the subsurface go with its parent: the next Put makes another.
  void Forget();

 private:
  friend class TWaylandFramePresenter;
  void Destroy();
  // A buffer of the scaled copies' memory that the compositor does not hold, holding Block
  // scaled; nullptr where none can be had.
  std::shared_ptr<TWaylandBuffer> ScaledCopy(const TWordBlock& Block, int32_t Scale);
  void ReleaseScaledCopies();

  TWaylandFramePresenter* FPresenter;  // nullptr once it has gone
  wl_surface* FParent = nullptr;
  wl_surface* FSurface = nullptr;
  wl_subsurface* FSubsurface = nullptr;
  int32_t FX = 0, FY = 0;
  int32_t FBufferScale = 1;
  // Kept alive here while shown, even where its section and the compositor's buffer have gone.
  std::shared_ptr<TWaylandBuffer> FShown;
  // The scaled copies' memory file: two buffers of Width x Height words, taken in turn.
  struct TScaledCopies {
    int FileDescriptor = -1;
    void* Bits = nullptr;
    size_t Bytes = 0;
    wl_shm_pool* Pool = nullptr;
    int32_t Width = 0, Height = 0;
    std::shared_ptr<TWaylandBuffer> Buffers[2];
  };
  TScaledCopies FScaled;
};

class TWaylandFramePresenter {
 public:
  // The presenter for the toolkit's Wayland connection, made on first use and gone with the
  // toolkit; nullptr where frames cannot take this way: another platform, or a compositor that
  // offers no shared memory or no subsurfaces.
  static TWaylandFramePresenter* Instance();

  // The toolkit's surface of a top-level window (a QWindow), once it has one.
  static wl_surface* SurfaceOf(void* Window);

  TWaylandFramePresenter(const TWaylandFramePresenter&) = delete;
  TWaylandFramePresenter& operator=(const TWaylandFramePresenter&) = delete;

  // Returns once the compositor holds no buffer but the ones frame areas show now, taking the
  // releases that have come. False when one did not come within a second, or the connection
  // failed: frames then take the window's own way.
  bool WaitForReleases();

  // Whether presenting still works: false once the compositor failed to release a buffer.
  bool Usable() const { return FUsable; }

  // Whether the compositor holds a buffer that no frame area shows any more, as far as the
  // releases taken so far tell.
  bool HoldsReplacedBuffers() const;

 private:
  friend class TWaylandFrameArea;
  explicit TWaylandFramePresenter(wl_display* Display);
  ~TWaylandFramePresenter();
  static void Release();
  // The buffer for a block of a section, made on first use; nullptr where the compositor
  // cannot take it.
  std::shared_ptr<TWaylandBuffer> BufferFor(const TSectionShare& Share, int32_t Width,
                                            int32_t Height, int32_t RowBytes);
  void SectionReleased(uint64_t Serial);
  // Takes the releases that have come, without waiting; false when the connection failed.
  bool TakeEvents();
  // Takes the releases that have come, when the event loop is about to wait.
  void TakeReleases();
  // Waits for events of our queue up to TimeoutMs and takes them; false on none or a failure.
  bool AwaitEvents(int TimeoutMs);

  wl_display* FDisplay;    // the toolkit's
  wl_event_queue* FQueue;  // ours: the toolkit never takes our events
  wl_compositor* FCompositor = nullptr;
  wl_subcompositor* FSubcompositor = nullptr;
  wl_shm* FShm = nullptr;
  bool FUsable = false;
  struct TSection {
    wl_shm_pool* Pool = nullptr;
    // By (offset, width, height, row bytes); stable addresses, for the release listener.
    std::map<std::tuple<size_t, int32_t, int32_t, int32_t>, std::shared_ptr<TWaylandBuffer>>
        Buffers;
  };
  std::map<uint64_t, TSection> FSections;   // by section serial
  std::unique_ptr<TRequestSender> FSender;  // writes the frames' commits
  std::unique_ptr<TSectionWatch> FWatch;
  std::set<TWaylandFrameArea*> FAreas;
  QMetaObject::Connection FLoopWaits;
};

}  // namespace cube
