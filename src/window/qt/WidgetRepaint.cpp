/*
 * Presents blocks by having the widget paint them: Present records the block and forces a
 * synchronous repaint, during which the paint event's PaintPending draws it, while paint-event
 * blocks go straight to that event's painter.
 */
#include "window/qt/WidgetRepaint.h"

#include <QWidget>

#include "window/qt/OpaqueCopy.h"

namespace cube {

bool TWidgetRepaint::Present(QRect Block, const uint32_t* Pixels, int32_t RowBytes) {
  if (!FWidget->isVisible())
    return true;
  FPixels = Pixels;
  FBlock = Block;
  FRowBytes = RowBytes;
  // Painted now, from the caller's memory, which is only valid during this call.
  FWidget->repaint(FBlock.intersected(FWidget->rect()));
  // Cleared so that a later paint event finds nothing pending and draws no stale words.
  FPixels = nullptr;
  return true;
}

QRect TWidgetRepaint::PaintPending(QPainter& Painter) {
  if (FPixels == nullptr)
    return QRect();
  DrawWords(Painter, FBlock.topLeft(),
            WrapPixels(FPixels, FBlock.width(), FBlock.height(), FRowBytes));
  return FBlock;
}

void TPaintDeviceContext::PutPixels(int32_t X, int32_t Y, int32_t Width, int32_t Height,
                                    const uint32_t* Pixels, int32_t RowBytes) {
  if (Width <= 0 || Height <= 0)
    return;
  DrawWords(FPainter, QPoint(X, Y), WrapPixels(Pixels, Width, Height, RowBytes));
}

}  // namespace cube
