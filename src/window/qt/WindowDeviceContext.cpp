/*
 * Routes each block of the window's context: Prepare picks at most one frame path, PutPixels tries
 * it first and otherwise has the widget repaint the block, and Unprepare drops an unplaced path so
 * Prepare can choose again.
 */
#include "window/qt/WindowDeviceContext.h"

#include <QWidget>

#include "window/qt/WaylandFramePath.h"
#include "window/qt/WaylandFramePresenter.h"
#include "window/qt/X11FramePath.h"
#include "window/qt/X11FramePresenter.h"

namespace cube {

TWindowDeviceContext::TWindowDeviceContext(QWidget* Widget) : FWidget(Widget), FRepaint(Widget) {}

TWindowDeviceContext::~TWindowDeviceContext() = default;

void TWindowDeviceContext::Prepare() {
  if (FPrepared)
    return;
  // Set even when no path results, so later calls never retry; Unprepare clears it only when a
  // path exists.
  FPrepared = true;
  if (TWaylandFramePresenter* wayland = TWaylandFramePresenter::Instance()) {
    FPath = std::make_unique<TWaylandFramePath>(FWidget, *wayland);
    return;
  }
  // A scaled X11 window is the widget's to paint: the server does not scale a put.
  TX11FramePresenter* x11 = TX11FramePresenter::Instance();
  // Without either presenter, or at a ratio such as 2.0, FPath stays empty and FRepaint takes
  // every block.
  if (x11 != nullptr && FWidget->devicePixelRatioF() == 1.0)
    FPath = std::make_unique<TX11FramePath>(FWidget, *x11, OnFrameAreaExposed);
}

bool TWindowDeviceContext::Unprepare() {
  if (!FPath || !FPath->LetUnplacedWindowGo())
    return false;
  FPath.reset();
  FPrepared = false;
  return true;
}

void TWindowDeviceContext::PutPixels(int32_t X, int32_t Y, int32_t Width, int32_t Height,
                                     const uint32_t* Pixels, int32_t RowBytes) {
  if (Width <= 0 || Height <= 0)
    return;
  const QRect block(X, Y, Width, Height);
  if (FPath && FPath->Present(block, Pixels, RowBytes))
    return;
  FRepaint.Present(block, Pixels, RowBytes);
}

}  // namespace cube
