// A 24-bit image's texels again as pixel words (0x00RRGGBB), rows padded to a power of two.
//
// The exact walk then fetches a texel with one aligned load at (v << shift) + u instead of three
// bytes behind an address multiply, and the word needs no masking.
#pragma once

#include <cstddef>
#include <cstdint>

#include "image/PixelMemory.h"
#include "image/TextureImage.h"

namespace cube {

class TTexelWords {
 public:
  // Above this many words (256 MiB) an image goes without a copy, and frames take the slower
  // rules pixel by pixel. Every image up to 8192 x 8192 texels has one.
  static constexpr uint64_t kMaxWords = uint64_t{1} << 26;
  static_assert(kMaxWords * sizeof(uint32_t) <= kMaxPixelMemoryBytes);

  // Copies the texels of a 24-bit image whose copy fits kMaxWords and the memory to be had;
  // otherwise holds none. The previous copy is released first, so that the two are never held
  // together.
  void Assign(const TTextureImage& Image);

  // Texel (u, v) is Words()[(v << RowShift()) + u]; null when there is no copy. The words that
  // pad a row beyond the image's width are never read, and are left as they were allocated.
  const uint32_t* Words() const { return FWords.Empty() ? nullptr : FWords.Data(); }
  int32_t RowShift() const { return FRowShift; }

 private:
  TPixelMemory<uint32_t> FWords;
  int32_t FRowShift = 0;
};

// Texels 0 .. Count - 1 of a 24-bit row (blue, green, red) as pixel words.
void TexelRowToWords(const uint8_t* Texels, uint32_t* Words, int32_t Count);

}  // namespace cube
