#include "platform/qt/WidgetDeviceContext.h"

#include <QPaintEngine>
#include <QPixmap>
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

QRect TWindowDeviceContext::PaintPending(QPainter& Painter) {
  if (FPixels == nullptr)
    return QRect();
  DrawWords(Painter, FRect.topLeft(),
            WrapPixels(FPixels, FRect.width(), FRect.height(), FRowBytes));
  return FRect;
}

void TPaintDeviceContext::PutPixels(int32_t X, int32_t Y, int32_t Width, int32_t Height,
                                    const uint32_t* Pixels, int32_t RowBytes) {
  if (Width <= 0 || Height <= 0)
    return;
  DrawWords(FPainter, QPoint(X, Y), WrapPixels(Pixels, Width, Height, RowBytes));
}

namespace {

bool KeepsAlpha(const QPaintDevice* Device) {
  if (Device == nullptr)
    return false;
  if (Device->devType() == QInternal::Image)
    return static_cast<const QImage*>(Device)->hasAlphaChannel();
  if (Device->devType() == QInternal::Pixmap)
    return static_cast<const QPixmap*>(Device)->hasAlphaChannel();
  return true;
}

}  // namespace

void DrawWords(QPainter& Painter, QPoint At, const QImage& Words) {
  Painter.save();
  Painter.setRenderHint(QPainter::SmoothPixmapTransform, false);
  Painter.drawImage(At, Words);
  // The paint engine's device is what the pixels land in (a widget paints into its window's
  // buffer).
  if (KeepsAlpha(Painter.paintEngine()->paintDevice())) {
    // Under the copied words lies nothing they let through: opaque black, which leaves their
    // colours as they are and sets their alpha to full.
    Painter.setCompositionMode(QPainter::CompositionMode_DestinationOver);
    Painter.fillRect(QRect(At, Words.size()), Qt::black);
  }
  Painter.restore();
}
