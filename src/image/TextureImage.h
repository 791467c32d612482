// What the textured rasterizer needs to know of an image: its size, whether it holds 24-bit
// texels, and where its rows are. The bitmap image makes these views; the renderer reads them.
#pragma once

#include <cstddef>
#include <cstdint>

namespace cube {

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
  // Which pixels these are: every image gives each content it holds a number no other content
  // has had during the run, so that a copy made from its texels can tell when it is stale. 0
  // means unknown: such a view matches no copy.
  uint64_t ContentId = 0;

  // Byte step from scan line v to scan line v + 1 in memory.
  ptrdiff_t RowStep() const { return BottomUp ? -Stride : Stride; }
};

// Texel U of a 24-bit scan line as a pixel word, 0x00RRGGBB: the one conversion of the rules
// and of the word copy alike.
inline uint32_t TexelWord(const uint8_t* ScanLine, uint32_t U) {
  const uint8_t* p = ScanLine + 3 * size_t{U};
  return uint32_t{p[0]} | uint32_t{p[1]} << 8 | uint32_t{p[2]} << 16;
}

}  // namespace cube
