// libFuzzer target: any bytes given to the bitmap loader either fail with the loader's message or
// give an image whose every row, and every texel the rasterizer can sample, is readable.
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "bitmap/Bitmap.h"
#include "bitmap/InvalidGraphic.h"
#include "core/SampledTexture.h"
#include "core/TexturedTriangle.h"
#include "number/ExtendedReal.h"

namespace {

// Counts stores instead of keeping pixels: the point is what the rasterizer reads.
struct CountingSurface {
  int32_t Width() const { return 64; }
  int32_t Height() const { return 64; }
  void SetPixel(int32_t, int32_t, uint32_t word) { sum += word; }
  uint64_t sum = 0;
};

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  cube::SetExtendedPrecision();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  TBitmap image;
  try {
    image.LoadFromMemory(data, size);
  } catch (const EInvalidGraphic&) {
    return 0;
  }
  const cube::TTextureImage view = image.TextureImage();
  const cube::TSampledTexture texture(view);
  if (image.Width() < 0 || image.Height() < 0)
    std::abort();
  volatile uint8_t sink = 0;
  for (int32_t row = 0; row < image.Height(); ++row) {
    const uint8_t* line = image.ScanLine(row);
    for (ptrdiff_t i = 0; i < view.Stride; ++i)
      sink = sink + line[i];
  }
  // Sample the image's corners and everything between them.
  const int32_t u = image.Width() - 1, v = image.Height() - 1;
  CountingSurface surface;
  DrawTexturedTriangle({{{0, 0}, {63, 0}, {63, 63}}}, {{{0, v}, {u, v}, {u, 0}}}, surface, texture);
  DrawTexturedTriangle({{{63, 63}, {0, 63}, {0, 0}}}, {{{u, 0}, {0, 0}, {0, v}}}, surface, texture);
  sink = sink + uint8_t(surface.sum);
  return 0;
}
