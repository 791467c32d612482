// Small in-memory 24-bit images whose every texel says where it is: blue = column, green = row,
// red = kTexelMark. A pixel word written from one tells which texel was sampled.
#pragma once

#include <cstdint>
#include <vector>

#include "core/TexelWords.h"
#include "core/TextureImage.h"

inline constexpr uint32_t kTexelMark = 0x80;

inline uint32_t TexelWordOf(uint32_t u, uint32_t v) {
  return kTexelMark << 16 | v << 8 | u;
}

class TexelImage {
 public:
  // Width and height up to 256, rows stored bottom-up or top-down with the usual padding.
  TexelImage(int32_t width, int32_t height, bool bottomUp = true)
      : FStride((3 * width + 3) / 4 * 4), FBytes(size_t(FStride) * height + 4, 0xEE) {
    FView.Width = width;
    FView.Height = height;
    FView.Is24Bit = true;
    FView.Stride = FStride;
    FView.BottomUp = bottomUp;
    for (int32_t v = 0; v < height; ++v) {
      uint8_t* row = FBytes.data() + size_t(bottomUp ? height - 1 - v : v) * FStride;
      for (int32_t u = 0; u < width; ++u) {
        row[3 * u] = uint8_t(u);
        row[3 * u + 1] = uint8_t(v);
        row[3 * u + 2] = kTexelMark;
      }
    }
    FView.ScanLine0 = FBytes.data() + size_t(bottomUp ? height - 1 : 0) * FStride;
    FWords.Assign(FView);
    FWords.AttachTo(FView);
  }

  const TTextureImage& View() const { return FView; }
  TTextureImage& View() { return FView; }

 private:
  int32_t FStride;
  std::vector<uint8_t> FBytes;
  TTextureImage FView;
  TTexelWords FWords;
};
