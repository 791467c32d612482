// Frames on a Wayland compositor: once the window is shown, every block is shown by a subsurface
// of our own over the frame area whose buffers are the sections' memory
// (WaylandFramePresenter.h): the compositor reads the words where they lie, until it releases
// them (GdiFlush waits for that before the next frame). On a screen of a whole-number scale the
// subsurface shows a copy scaled up by whole blocks; on any other, and once the compositor has
// failed to release a buffer, the widget paints every block.
#pragma once

#include <QPoint>
#include <QRect>

#include <memory>
#include <optional>

#include "window/qt/FramePath.h"

class QWidget;

namespace cube {

class TWaylandFrameArea;
class TWaylandFramePresenter;
class TWindowWatch;

class TWaylandFramePath final : public TFramePath {
 public:
  TWaylandFramePath(QWidget* Widget, TWaylandFramePresenter& Presenter);
  ~TWaylandFramePath() override;

  bool Present(QRect Block, const uint32_t* Pixels, int32_t RowBytes) override;

 private:
  QWidget* FWidget;
  // The subsurface needs the window's surface, which comes when the window is shown.
  std::unique_ptr<TWaylandFrameArea> FSubsurface;
  bool FGivenUp = false;
  // The window's surface and where the widget's origin lies in it, as the toolkit said when it
  // was last asked: asking costs about 14 us, a sixth of a mesh frame's span in the window.
  // Asked again whenever the window is shown, hidden, exposed, resized or given another surface.
  struct TSurfacePlace {
    void* Surface = nullptr;  // a wl_surface
    QPoint Origin;
  };
  std::optional<TSurfacePlace> FSurfacePlace;
  std::unique_ptr<TWindowWatch> FWindowWatch;
};

}  // namespace cube
