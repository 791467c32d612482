// The one copy presenting makes where the toolkit paints a frame: words as they are, opaque
// wherever their alpha would reach the screen, every word a block of whole device pixels on a
// scaled screen.
#pragma once

#include <QImage>
#include <QPainter>
#include <QPoint>

#include <cstdint>

namespace cube {

// The surface's words as an image, without a copy: 0x00RRGGBB read as opaque RGB.
inline QImage WrapPixels(const uint32_t* Pixels, int32_t Width, int32_t Height, int32_t RowBytes) {
  return QImage(reinterpret_cast<const uchar*>(Pixels), Width, Height, RowBytes,
                QImage::Format_RGB32);
}

// Copies wrapped words to the painter's device at At: one copy, the one presenting makes. The
// words' fourth byte is 0; where that byte of the copy would reach the screen as alpha (a
// Wayland compositor blends with it, an X server does not), the copy sets it to 0xFF as it goes,
// or, on a device it cannot write word for word, makes the copied block opaque in place after.
// On a screen scaled for its resolution every word becomes a block of whole device pixels, never
// a blend of its neighbours.
void DrawWords(QPainter& Painter, QPoint At, const QImage& Words);

}  // namespace cube
