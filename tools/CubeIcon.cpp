#include "CubeIcon.h"

#include <algorithm>
#include <new>
#include <utility>

#define STB_IMAGE_RESIZE_STATIC
#define STB_IMAGE_RESIZE_IMPLEMENTATION
#include <stb_image_resize.h>

namespace cube {

namespace {

// The colour of a pixel word; its fourth byte is not shown.
uint32_t Colour(const TBmpSpeed& frame, int x, int y) {
  return frame.PixelRow(y)[x] & 0x00FFFFFFu;
}

// Marks the ground: the ring around the frame and every pixel of the ground's colour that the
// space inside it reaches without crossing a pixel of another colour. A fill from the edges
// rather than a colour key, so that texels of the ground's colour inside the cube stay.
std::vector<bool> Ground(const TBmpSpeed& frame) {
  const int w = frame.Width(), h = frame.Height();
  std::vector<bool> ground(size_t(w) * h, false);
  const uint32_t colour = Colour(frame, 1, 1);
  std::vector<std::pair<int, int>> todo;
  auto visit = [&](int x, int y) {
    const size_t at = size_t(y) * w + x;
    if (ground[at])
      return;
    const bool ring = x == 0 || y == 0 || x == w - 1 || y == h - 1;
    if (!ring && Colour(frame, x, y) != colour)
      return;
    ground[at] = true;
    todo.emplace_back(x, y);
  };
  for (int x = 0; x < w; ++x) {
    visit(x, 0);
    visit(x, h - 1);
  }
  for (int y = 0; y < h; ++y) {
    visit(0, y);
    visit(w - 1, y);
  }
  while (!todo.empty()) {
    const auto [x, y] = todo.back();
    todo.pop_back();
    if (x > 0)
      visit(x - 1, y);
    if (x < w - 1)
      visit(x + 1, y);
    if (y > 0)
      visit(x, y - 1);
    if (y < h - 1)
      visit(x, y + 1);
  }
  return ground;
}

}  // namespace

TIcon CubeIcon(const TBmpSpeed& Frame, int Size) {
  const int w = Frame.Width(), h = Frame.Height();
  const std::vector<bool> ground = Ground(Frame);
  int left = w, top = h, right = -1, bottom = -1;  // the cube's box, edges included
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x)
      if (!ground[size_t(y) * w + x]) {
        left = std::min(left, x);
        right = std::max(right, x);
        top = std::min(top, y);
        bottom = std::max(bottom, y);
      }
  if (right < 0)
    return {};
  // A square around the cube with a margin of 1/32 of its side: icons of a theme keep a little
  // air around their picture.
  const int boxWidth = right - left + 1, boxHeight = bottom - top + 1;
  const int side = std::max(boxWidth, boxHeight);
  const int square = side + 2 * std::max(1, side / 32);
  const int atX = (square - boxWidth) / 2, atY = (square - boxHeight) / 2;
  std::vector<uint8_t> canvas(size_t(square) * square * 4, 0);  // transparent
  for (int y = top; y <= bottom; ++y)
    for (int x = left; x <= right; ++x)
      if (!ground[size_t(y) * w + x]) {
        const uint32_t c = Colour(Frame, x, y);
        uint8_t* to = &canvas[(size_t(atY + y - top) * square + size_t(atX + x - left)) * 4];
        to[0] = uint8_t(c >> 16);
        to[1] = uint8_t(c >> 8);
        to[2] = uint8_t(c);
        to[3] = 255;
      }
  // Filtered with the colours weighted by their alpha, so that the transparent ground's colour
  // does not bleed into the cube's edges.
  TIcon icon{Size, std::vector<uint8_t>(size_t(Size) * Size * 4)};
  if (!stbir_resize_uint8_generic(canvas.data(), square, square, square * 4, icon.Rgba.data(), Size,
                                  Size, Size * 4, 4, 3, 0, STBIR_EDGE_CLAMP, STBIR_FILTER_DEFAULT,
                                  STBIR_COLORSPACE_LINEAR, nullptr))
    throw std::bad_alloc();
  return icon;
}

}  // namespace cube
