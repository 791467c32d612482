#include "platform/qt/WidgetDeviceContext.h"

#include <QGuiApplication>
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

// Whether the alpha channel of what the painter draws into reaches the screen. A window's
// buffer has one on every platform here, but the X server ignores it for an ordinary window;
// a Wayland compositor blends with it.
bool AlphaReachesTheScreen(QPainter& Painter) {
  static const bool kX11 = QGuiApplication::platformName() == QLatin1String("xcb");
  if (kX11)
    return false;
  // The engine's device is what the pixels land in: a widget paints into its window's buffer.
  const QPaintDevice* device = Painter.paintEngine()->paintDevice();
  if (device->devType() == QInternal::Image)
    return static_cast<const QImage*>(device)->hasAlphaChannel();
  if (device->devType() == QInternal::Pixmap)
    return static_cast<const QPixmap*>(device)->hasAlphaChannel();
  return true;
}

}  // namespace

void DrawWords(QPainter& Painter, QPoint At, const QImage& Words) {
  Painter.save();
  Painter.setRenderHint(QPainter::SmoothPixmapTransform, false);
  Painter.drawImage(At, Words);
  if (AlphaReachesTheScreen(Painter)) {
    // The copied words' fourth byte set to 0xFF in place: their colours as they are, opaque.
    Painter.setCompositionMode(QPainter::RasterOp_SourceOrDestination);
    Painter.fillRect(QRect(At, Words.size()), QColor(0, 0, 0, 255));
  }
  Painter.restore();
}
