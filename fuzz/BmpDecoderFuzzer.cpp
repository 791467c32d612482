// libFuzzer target: any bytes given to the bitmap loader either fail with the loader's message or
// give an image whose every row, and every texel the rasterizer can sample, is readable; and the
// dialog's preview of the same bytes fails exactly when the loader does.
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "bitmap/Bitmap.h"
#include "bitmap/BmpPreview.h"
#include "bitmap/InvalidGraphic.h"
#include "core/SampledTexture.h"
#include "core/TexturedTriangle.h"
#include "image/CheckedSize.h"
#include "number/ExtendedReal.h"

namespace {

// Counts stores instead of keeping pixels: the point is what the rasterizer reads.
struct CountingSurface {
  int32_t Width() const { return 64; }
  int32_t Height() const { return 64; }
  void SetPixel(int32_t, int32_t, uint32_t word) { sum += word; }
  uint64_t sum = 0;
};

class MemorySource final : public cube::TBmpSource {
 public:
  MemorySource(const uint8_t* data, size_t size) : FData(data), FSize(size) {}
  uint64_t Size() const override { return FSize; }
  bool Read(uint64_t offset, uint8_t* to, size_t count) override {
    if (!cube::FitsIn(offset, count, FSize))
      return false;
    for (size_t i = 0; i < count; ++i)
      to[i] = FData[offset + i];
    return true;
  }

 private:
  const uint8_t* FData;
  size_t FSize;
};

// Whether the preview, in a box small enough to reduce most images and large enough to enlarge
// small ones, takes the bytes.
bool Previews(const uint8_t* data, size_t size) {
  MemorySource source(data, size);
  try {
    const cube::TBmpPreview preview = cube::ReadBmpPreview(source, 24, 24);
    if (preview.Pixels.size() != size_t(preview.Width) * size_t(preview.Height))
      std::abort();
  } catch (const EInvalidGraphic&) {
    return false;
  }
  return true;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  cube::SetExtendedPrecision();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  TBitmap image;
  const bool previews = Previews(data, size);
  try {
    image.LoadFromMemory(data, size);
  } catch (const EInvalidGraphic&) {
    if (previews)
      std::abort();  // a preview of a file that does not load
    return 0;
  }
  if (!previews)
    std::abort();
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
