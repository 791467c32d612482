// A 24-bit image's texels again as pixel words (0x00RRGGBB), rows padded to a power of two.
//
// The exact walk then fetches a texel with one aligned load at (v << shift) + u instead of three
// bytes behind an address multiply, and the word needs no masking.
#pragma once

#include <bit>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "image/CheckedSize.h"
#include "image/TextureImage.h"

namespace cube {

class TTexelWords {
 public:
  // Above this many words (64 MiB) an image goes without a copy.
  static constexpr uint64_t kMaxWords = uint64_t{1} << 24;

  // Copies the texels of a 24-bit image whose copy fits kMaxWords; otherwise holds none.
  void Assign(const TTextureImage& Image) {
    FWords.clear();
    FWords.shrink_to_fit();
    FRowShift = 0;
    if (!Image.Is24Bit || Image.Width < 1 || Image.Height < 1 || Image.ScanLine0 == nullptr)
      return;
    const int32_t shift = std::bit_width(static_cast<uint32_t>(Image.Width - 1));
    const std::optional<uint64_t> words =
        CheckedProduct({Image.Height, int64_t{1} << shift}, kMaxWords);
    if (!words)
      return;
    FWords.resize(*words);
    for (int32_t v = 0; v < Image.Height; ++v) {
      const uint8_t* row = Image.ScanLine0 + ptrdiff_t(v) * Image.RowStep();
      uint32_t* out = FWords.data() + (size_t(v) << shift);
      for (int32_t u = 0; u < Image.Width; ++u) {
        const uint8_t* texel = row + 3 * ptrdiff_t(u);
        out[u] = uint32_t{texel[0]} | uint32_t{texel[1]} << 8 | uint32_t{texel[2]} << 16;
      }
    }
    FRowShift = shift;
  }

  // Texel (u, v) is Words()[(v << RowShift()) + u]; null when there is no copy.
  const uint32_t* Words() const { return FWords.empty() ? nullptr : FWords.data(); }
  int32_t RowShift() const { return FRowShift; }

 private:
  std::vector<uint32_t> FWords;
  int32_t FRowShift = 0;
};

}  // namespace cube
