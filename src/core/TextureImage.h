// What the textured rasterizer needs to know of an image: its size, whether it holds 24-bit
// texels, and where its rows are.
#pragma once

#include <cstddef>
#include <cstdint>

struct TTextureImage {
  int32_t Width = 0;  // less than 1: no image loaded
  int32_t Height = 0;
  bool Is24Bit = false;  // only 24-bit images are sampled
  // Scan line 0, the top row as displayed. Texel (u, v) is the three bytes blue, green, red at
  // byte 3u of scan line v.
  const uint8_t* ScanLine0 = nullptr;
  // Bytes from one scan line to the next: 3 x Width rounded up to a multiple of 4 for 24 bits.
  ptrdiff_t Stride = 0;
  // Rows stored bottom-up (as bitmap files normally are): scan line v lies v x Stride bytes
  // before scan line 0 in memory; top-down, after it.
  bool BottomUp = true;

  // Optional: the same texels as pixel words (0x00RRGGBB), texel (u, v) at
  // Words[(v << WordsRowShift) + u]. Null when the image has no such copy.
  const uint32_t* Words = nullptr;
  int32_t WordsRowShift = 0;

  // Byte step from scan line v to scan line v + 1 in memory.
  ptrdiff_t RowStep() const { return BottomUp ? -Stride : Stride; }
};
