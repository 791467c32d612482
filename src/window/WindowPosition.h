// A window's proposed place as a window-position request carries it, and the rectangle of a
// desktop's work area it may snap to. Plain data; the window layer fills them in. The request's
// record is cube::WINDOWPOS: a file of the Windows layer sees the system's own beside it.
#pragma once

#include <cstdint>

struct TRect {
  int32_t Left = 0, Top = 0, Right = 0, Bottom = 0;
  friend bool operator==(const TRect&, const TRect&) = default;
};

namespace cube {

// The outer left, top, width and height a move or resize proposes, in screen pixels. A handler
// may change them before they take effect.
struct WINDOWPOS {
  int32_t x = 0, y = 0, cx = 0, cy = 0;
  uint32_t flags = 0;
};

}  // namespace cube

// The window-position-changing message: the request it carries.
struct TWMWindowPosChanging {
  cube::WINDOWPOS* WindowPos = nullptr;
};
