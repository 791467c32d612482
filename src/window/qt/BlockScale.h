// Words scaled up by a whole factor: every word becomes a Scale x Scale block of itself, as a
// frame pixel is shown on a screen of Scale device pixels to the pixel, never a blend of its
// neighbours.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>

namespace cube {

// Writes the Width x Height words at From, FromRowBytes apart, to To as Width * Scale words a
// row, Height * Scale rows, ToRowBytes apart.
inline void ScaleBlock(const uint32_t* From, int32_t FromRowBytes, int32_t Width, int32_t Height,
                       int32_t Scale, uint32_t* To, int32_t ToRowBytes) {
  const size_t rowBytes = size_t(Width) * size_t(Scale) * 4;
  for (int32_t y = 0; y < Height; ++y) {
    const auto* from = reinterpret_cast<const uint32_t*>(reinterpret_cast<const uint8_t*>(From) +
                                                         ptrdiff_t(y) * FromRowBytes);
    auto* first = reinterpret_cast<uint32_t*>(reinterpret_cast<uint8_t*>(To) +
                                              ptrdiff_t(y) * Scale * ToRowBytes);
    uint32_t* to = first;
    if (Scale == 2) {
      // The common case (200 %): each word twice, in one store of both.
      for (int32_t x = 0; x < Width; ++x) {
        const uint64_t pair = uint64_t(from[x]) * 0x100000001u;
        std::memcpy(to + 2 * x, &pair, sizeof pair);
      }
    } else {
      for (int32_t x = 0; x < Width; ++x)
        for (int32_t i = 0; i < Scale; ++i)
          *to++ = from[x];
    }
    // The block's other rows are copies of its first.
    for (int32_t i = 1; i < Scale; ++i)
      std::memcpy(reinterpret_cast<uint8_t*>(first) + ptrdiff_t(i) * ToRowBytes, first, rowBytes);
  }
}

}  // namespace cube
