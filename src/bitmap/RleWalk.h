// The walk through RLE8 or RLE4 data: the one place its codes are read and checked, for the
// decoder that expands every row and for the preview that keeps a few texels of some rows.
#pragma once

#include <cstdint>

#include "bitmap/BmpLayout.h"
#include "image/CheckedSize.h"

namespace cube {

// Walks the codes of In (U8(at), and Has(at, count) for a range within the data) from its first
// byte to the end-of-bitmap code, for an image of Width x Rows pixels stored bottom-up. Every run
// must lie inside its row and the rows inside the image, and the data must end with an
// end-of-bitmap code; anything else raises EInvalidGraphic. Each run is handed to
// Put(x, y, count, index), y counted from the bottom row, index(i) the palette index of its i-th
// pixel; pixels that the runs skip are never handed over.
template <class In, class Put>
void WalkRle(In& in, bool FourBit, uint64_t Width, uint64_t Rows, Put put) {
  uint64_t at = 0;
  uint64_t x = 0, y = 0;
  auto run = [&](uint32_t count, auto index) {
    if (y >= Rows || !FitsIn(x, count, Width))
      InvalidBitmap();
    put(x, y, count, index);
    x += count;
  };
  // The i-th pixel of a run of the byte b: b itself, or its two nibbles in turn.
  auto pixelOf = [FourBit](uint8_t b, uint32_t i) {
    return !FourBit ? b : uint8_t(i % 2 == 0 ? b >> 4 : b & 0x0F);
  };
  for (;;) {
    const uint8_t count = in.U8(at);
    const uint8_t value = in.U8(at + 1);
    at += 2;
    if (count > 0) {  // an encoded run; four-bit runs alternate the two nibbles
      run(count, [&](uint32_t i) { return pixelOf(value, i); });
      continue;
    }
    if (value == 0) {  // end of line, after the last row too: then only the end may follow
      if (!FitsIn(y, 1, Rows))
        InvalidBitmap();
      x = 0;
      ++y;
    } else if (value == 1) {  // end of bitmap
      return;
    } else if (value == 2) {  // delta: move right and up
      const uint8_t right = in.U8(at), up = in.U8(at + 1);
      at += 2;
      if (!FitsIn(x, right, Width) || !FitsIn(y, up, Rows))
        InvalidBitmap();
      x += right;
      y += up;
    } else {  // an absolute run of `value` pixels, padded to a 16-bit boundary
      const uint64_t bytes = FourBit ? (value + 1u) / 2 : value;
      if (!in.Has(at, bytes))
        InvalidBitmap();
      const uint64_t from = at;
      run(value, [&](uint32_t i) { return pixelOf(in.U8(from + (FourBit ? i / 2 : i)), i); });
      at += bytes + (bytes & 1);
    }
  }
}

}  // namespace cube
