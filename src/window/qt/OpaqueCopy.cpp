#include "window/qt/OpaqueCopy.h"

#include <QGuiApplication>
#include <QPaintEngine>
#include <QPixmap>
#include <QRegion>
#include <QTransform>

namespace cube {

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

// The copy that drawing the words would make, each word's fourth byte set to 0xFF on the way, in
// one pass: where the painter writes 32-bit words with alpha in the fourth byte into an image,
// unscaled, as a plain copy. False, with nothing drawn, anywhere else.
bool CopyOpaque(QPainter& Painter, QPoint At, const QImage& Words) {
  QPaintDevice* device = Painter.paintEngine()->paintDevice();
  if (device->devType() != QInternal::Image)
    return false;
  auto* target = static_cast<QImage*>(device);
  if (target->format() != QImage::Format_ARGB32_Premultiplied &&
      target->format() != QImage::Format_ARGB32) {
    return false;
  }
  const QTransform transform = Painter.deviceTransform();
  const QPoint offset(qRound(transform.dx()), qRound(transform.dy()));
  if (transform.type() > QTransform::TxTranslate || transform.dx() != offset.x() ||
      transform.dy() != offset.y() || Painter.opacity() != 1.0 ||
      Painter.compositionMode() != QPainter::CompositionMode_SourceOver) {
    return false;
  }
  // Where the painter may draw: the paint event's area (the engine's system clip, in device
  // pixels; empty for all of them) and the painter's own clip.
  QRegion area = QRegion(QRect(At + offset, Words.size())).intersected(target->rect());
  const QRegion system = Painter.paintEngine()->systemClip();
  if (!system.isEmpty())
    area &= system;
  if (Painter.hasClipping())
    area &= Painter.clipRegion().translated(offset);
  for (const QRect& r : area) {
    for (int y = r.top(); y <= r.bottom(); ++y) {
      const auto* from =
          reinterpret_cast<const uint32_t*>(Words.constScanLine(y - At.y() - offset.y())) +
          (r.left() - At.x() - offset.x());
      // The engine's own buffer, written where it writes (a non-const scan line could detach it).
      auto* to =
          reinterpret_cast<uint32_t*>(const_cast<uchar*>(target->constScanLine(y))) + r.left();
      for (int x = 0; x < r.width(); ++x)
        to[x] = from[x] | 0xFF000000u;
    }
  }
  return true;
}

}  // namespace

void DrawWords(QPainter& Painter, QPoint At, const QImage& Words) {
  const bool opaqueByCopy = AlphaReachesTheScreen(Painter);
  if (opaqueByCopy && CopyOpaque(Painter, At, Words))
    return;
  Painter.save();
  Painter.setRenderHint(QPainter::SmoothPixmapTransform, false);
  Painter.drawImage(At, Words);
  if (opaqueByCopy) {
    // The copied words' fourth byte set to 0xFF in place: their colours as they are, opaque.
    Painter.setCompositionMode(QPainter::RasterOp_SourceOrDestination);
    Painter.fillRect(QRect(At, Words.size()), QColor(0, 0, 0, 255));
  }
  Painter.restore();
}

}  // namespace cube
