#include "platform/qt/WidgetDeviceContext.h"

#include <QWidget>

void TWindowDeviceContext::PutPixels(int32_t X, int32_t Y, int32_t Width, int32_t Height,
                                     const uint32_t* Pixels, int32_t RowBytes) {
  ++FPutCount;
  if (!FWidget->isVisible() || Width <= 0 || Height <= 0)
    return;
  FPixels = Pixels;
  FRect = QRect(X, Y, Width, Height);
  FRowBytes = RowBytes;
  // Painted now, from the caller's memory, which is only valid during this call.
  FWidget->repaint(FRect.intersected(FWidget->rect()));
  FPixels = nullptr;
}

bool TWindowDeviceContext::PaintPending(QPainter& Painter) {
  if (FPixels == nullptr)
    return false;
  Painter.drawImage(FRect.topLeft(), WrapPixels(FPixels, FRect.width(), FRect.height(), FRowBytes));
  return true;
}

void TPaintDeviceContext::PutPixels(int32_t X, int32_t Y, int32_t Width, int32_t Height,
                                    const uint32_t* Pixels, int32_t RowBytes) {
  if (Width <= 0 || Height <= 0)
    return;
  FPainter.drawImage(QPoint(X, Y), WrapPixels(Pixels, Width, Height, RowBytes));
}
