// Fill rate of the textured rasterizer: half of a face at 160 x 160 from a 256 x 256 image.
#include <benchmark/benchmark.h>

#include "core/BmpSpeed.h"
#include "core/TexturedTriangle.h"
#include "support/RecordingSurface.h"
#include "support/TexelImage.h"

using namespace cube;

namespace {

const TTriangle2 kHalfFace = {{{120, 280}, {280, 280}, {280, 120}}};
const TTriangle2 kWholeImage = {{{0, 255}, {255, 255}, {255, 0}}};

int64_t PixelsOfHalfFace() {
  TexelImage image(256, 256);
  RecordingSurface counter(400, 400);
  DrawTexturedTriangle(kHalfFace, kWholeImage, counter, image.Texture());
  return int64_t(counter.Writes.size());
}

}  // namespace

static void BM_TexturedHalfFace(benchmark::State& state) {
  TexelImage image(256, 256);
  TBmpSpeed surface(400, 400);
  const int64_t pixels = PixelsOfHalfFace();
  for (auto _ : state) {
    DrawTexturedTriangle(kHalfFace, kWholeImage, surface, image.Texture());
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations() * pixels);  // items: pixels
  state.counters["pixels"] = double(pixels);
}
BENCHMARK(BM_TexturedHalfFace);

// The same triangle turned so that its spans run right to left and its texels step diagonally.
static void BM_TexturedHalfFaceRotated(benchmark::State& state) {
  TexelImage image(256, 256);
  TBmpSpeed surface(400, 400);
  const TTriangle2 screen = {{{280, 120}, {120, 120}, {120, 280}}};
  for (auto _ : state) {
    DrawTexturedTriangle(screen, kWholeImage, surface, image.Texture());
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations() * PixelsOfHalfFace());
}
BENCHMARK(BM_TexturedHalfFaceRotated);

// The rules' per-row set-up in extended arithmetic, as the pixel-by-pixel path and white spans
// use it: edge points and span increments of every row of the half face.
static void BM_TexturedRowSetUp(benchmark::State& state) {
  using namespace detail;
  const SortedTriangle t = SortByRow(kHalfFace, kWholeImage);
  for (auto _ : state) {
    for (int32_t y = t.A0.Y; y <= t.A2.Y; ++y) {
      RowSpan span = SpanOfRow(t, y);
      benchmark::DoNotOptimize(span);
    }
  }
  state.SetItemsProcessed(state.iterations() * (t.A2.Y - t.A0.Y + 1));  // items: rows
}
BENCHMARK(BM_TexturedRowSetUp);
