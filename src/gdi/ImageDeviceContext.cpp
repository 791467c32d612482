/*
 * Copies blocks of pixel words into an image held row after row in a vector, clipped to the image:
 * as one copy when whole rows line up, row by row otherwise. Every call is counted.
 */
#include "gdi/ImageDeviceContext.h"

#include <algorithm>
#include <cstring>

namespace cube {

// Negative sizes become an empty image.
TImageDeviceContext::TImageDeviceContext(int32_t Width, int32_t Height, uint32_t Fill)
    : FWidth(std::max(Width, 0)),
      FHeight(std::max(Height, 0)),
      FPixels(size_t(FWidth) * size_t(FHeight), Fill) {}

void TImageDeviceContext::PutPixels(int32_t X, int32_t Y, int32_t Width, int32_t Height,
                                    const uint32_t* Pixels, int32_t RowBytes) {
  // The call is counted before clipping, so a block wholly outside the image still counts.
  ++FPutCount;
  // Clip the block to the image in 64 bits, so no corner arithmetic can overflow.
  const int64_t left = std::max<int64_t>(X, 0);
  const int64_t top = std::max<int64_t>(Y, 0);
  const int64_t right = std::min<int64_t>(int64_t{X} + Width, FWidth);
  const int64_t bottom = std::min<int64_t>(int64_t{Y} + Height, FHeight);
  if (left >= right || top >= bottom)
    return;
  const auto* source = reinterpret_cast<const uint8_t*>(Pixels);
  // The single copy needs the source rows to start at the image's left edge and to lie exactly one
  // image row apart.
  if (left == 0 && right == FWidth && X == 0 && int64_t{RowBytes} == int64_t{FWidth} * 4) {
    // Whole rows on both sides: one block.
    std::memcpy(&FPixels[size_t(top) * FWidth], source + (top - Y) * RowBytes,
                size_t(bottom - top) * size_t(FWidth) * 4);
    return;
  }
  for (int64_t y = top; y < bottom; ++y) {
    // With X = -2, the first visible pixel is the source's third word, 8 bytes into each of its
    // rows.
    const uint8_t* from = source + (y - Y) * RowBytes + (left - X) * 4;
    std::memcpy(&FPixels[size_t(y) * FWidth + size_t(left)], from, size_t(right - left) * 4);
  }
}

}  // namespace cube
