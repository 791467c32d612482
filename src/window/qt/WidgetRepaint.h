// Frames the widget paints itself: the block is repainted at once from the caller's memory, so
// the window shows it until something else is drawn there. The way every window can take, and
// the one where no other can (a scaled X11 window, the off-screen platform, memory that cannot be
// shared). A hidden window shows nothing.
#pragma once

#include <QPainter>
#include <QRect>

#include <cstdint>

#include "gdi/Gdi.h"
#include "window/qt/FramePath.h"

class QWidget;

namespace cube {

class TWidgetRepaint final : public TFramePath {
 public:
  explicit TWidgetRepaint(QWidget* Widget) : FWidget(Widget) {}
  bool Present(QRect Block, const uint32_t* Pixels, int32_t RowBytes) override;

  // Called from the widget's paint event: draws the block being presented, if any. Returns
  // where it drew, or an empty rectangle.
  QRect PaintPending(QPainter& Painter);

 private:
  QWidget* FWidget;
  // The block being presented, valid only while Present runs.
  const uint32_t* FPixels = nullptr;
  QRect FBlock;
  int32_t FRowBytes = 0;
};

// Pixels handed over inside a paint event: drawn with the event's painter, clipped to the
// repainted area.
class TPaintDeviceContext final : public TDeviceContext {
 public:
  explicit TPaintDeviceContext(QPainter& Painter) : FPainter(Painter) {}
  void PutPixels(int32_t X, int32_t Y, int32_t Width, int32_t Height, const uint32_t* Pixels,
                 int32_t RowBytes) override;

 private:
  QPainter& FPainter;
};

}  // namespace cube
