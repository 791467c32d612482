// How a block handed to a window's own device context reaches the screen: one way is chosen for
// each window when its device context is prepared (X11FramePath.h, WaylandFramePath.h), and the
// widget's own repaint (WidgetRepaint.h) takes every block the chosen way cannot.
#pragma once

#include <QRect>

#include <cstddef>
#include <cstdint>

namespace cube {

class TFramePath {
 public:
  virtual ~TFramePath() = default;
  // Shows Block, Width x Height words RowBytes apart, at its place in the widget; false where it
  // cannot, and the widget then repaints it. A way that cannot go on says false to every block
  // from then on.
  virtual bool Present(QRect Block, const uint32_t* Pixels, int32_t RowBytes) = 0;
  // Lets a native window that no block has placed yet go, so that the widget's window can be
  // made again with other flags; says whether there was one. The way is then made anew.
  virtual bool LetUnplacedWindowGo() { return false; }
};

// The bytes a block of rows RowBytes apart reaches from its first pixel.
inline size_t BlockBytes(QRect Block, int32_t RowBytes) {
  return size_t(RowBytes) * size_t(Block.height() - 1) + size_t(Block.width()) * 4;
}

}  // namespace cube
