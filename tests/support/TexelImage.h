// In-memory 24-bit images whose every texel says where it is: blue = column, green = row,
// red = kTexelMark. A pixel word written from one tells which texel was sampled. Images wider or
// taller than 256 texels (up to the loader's 2^24) keep the low bytes of the column and row and
// fold the higher bits into red, so that neighbouring texels still differ.
#pragma once

#include <cstdint>
#include <vector>

#include "core/SampledTexture.h"
#include "image/TextureImage.h"

namespace cube {

inline constexpr uint32_t kTexelMark = 0x80;

inline uint32_t TexelWordOf(uint32_t u, uint32_t v) {
  const uint32_t red = kTexelMark | (((u >> 8) + 3 * (v >> 8)) & 0x7F);
  return red << 16 | (v & 0xFF) << 8 | (u & 0xFF);
}

class TexelImage {
 public:
  // Rows stored bottom-up or top-down with the usual padding.
  TexelImage(int32_t width, int32_t height, bool bottomUp = true)
      : FStride((3 * int64_t{width} + 3) / 4 * 4), FBytes(size_t(FStride) * height + 4, 0xEE) {
    FView.Width = width;
    FView.Height = height;
    FView.Is24Bit = true;
    FView.Stride = FStride;
    FView.BottomUp = bottomUp;
    for (int32_t v = 0; v < height; ++v) {
      uint8_t* row = FBytes.data() + size_t(bottomUp ? height - 1 - v : v) * FStride;
      for (int32_t u = 0; u < width; ++u) {
        const uint32_t word = TexelWordOf(uint32_t(u), uint32_t(v));
        row[3 * size_t(u)] = uint8_t(word);
        row[3 * size_t(u) + 1] = uint8_t(word >> 8);
        row[3 * size_t(u) + 2] = uint8_t(word >> 16);
      }
    }
    FView.ScanLine0 = FBytes.data() + size_t(bottomUp ? height - 1 : 0) * FStride;
    FTexture.Use(FView);
  }

  // The image's view, for the rules and for tests that change what it reports.
  const TTextureImage& View() const { return FView; }
  // The image with the renderer's word copy of its texels, as the frame surface samples it.
  const TSampledTexture& Texture() const { return FTexture; }

 private:
  int64_t FStride;
  std::vector<uint8_t> FBytes;
  TTextureImage FView;
  TSampledTexture FTexture;
};

}  // namespace cube
