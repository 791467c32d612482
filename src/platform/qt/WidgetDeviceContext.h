// The two device contexts of a form: the window's own, which a frame can be copied to at any
// time, and the one a paint event hands out for the area being repainted.
#pragma once

#include <QImage>
#include <QPainter>
#include <QRect>

#include "platform/Gdi.h"

class QWidget;

// Pixels handed over outside a paint: the widget repaints the block at once from the caller's
// memory, so the window shows it until something else is drawn there. A hidden window shows
// nothing.
class TWindowDeviceContext final : public TDeviceContext {
 public:
  explicit TWindowDeviceContext(QWidget* Widget) : FWidget(Widget) {}
  void PutPixels(int32_t X, int32_t Y, int32_t Width, int32_t Height, const uint32_t* Pixels,
                 int32_t RowBytes) override;

  // Called from the widget's paint event: draws the block being presented, if any. Returns
  // where it drew, or an empty rectangle.
  QRect PaintPending(QPainter& Painter);

  // How many blocks have been handed over, shown or not: one per presented frame.
  int PutCount() const { return FPutCount; }

 private:
  int FPutCount = 0;
  QWidget* FWidget;
  const uint32_t* FPixels = nullptr;
  QRect FRect;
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

// The surface's words as an image, without a copy: 0x00RRGGBB read as opaque RGB.
inline QImage WrapPixels(const uint32_t* Pixels, int32_t Width, int32_t Height, int32_t RowBytes) {
  return QImage(reinterpret_cast<const uchar*>(Pixels), Width, Height, RowBytes,
                QImage::Format_RGB32);
}

// Copies wrapped words to the painter's device at At: one copy, the one presenting makes. The
// words' fourth byte is 0; where that byte of the copy would reach the screen as alpha (a
// Wayland compositor blends with it, an X server does not), the copied block is then made opaque
// in place. On a screen scaled for its resolution every word becomes a block of whole device
// pixels, never a blend of its neighbours.
void DrawWords(QPainter& Painter, QPoint At, const QImage& Words);
