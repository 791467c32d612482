/*
 * The constructor keeps the texture's packed words and mask, then has TakePose record every pose's
 * spans and outline pixels once on a cleared scratch surface. Run replays one pose from those
 * tables on alternate surfaces and copies the result to a window, and Touch reads a pose's tables
 * ahead of a run. FPoses is filled only once FAvailable is set, so Run, Touch, SpanCount and
 * OutlinePixels need Available() to be true first.
 */
#include "PixelWorkLimit.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstring>

#include "SpinScene.h"
#include "core/TexturedTriangleRules.h"
#include "core/WordFill.h"
#include "core/exact/TexelSpanWalk.h"

namespace cube {

PixelWorkLimit::PixelWorkLimit(const TScene& Scene) {
  const TSampledTexture& texture = Scene.Texture;
  if (texture.Words() == nullptr)
    return;
  const TTexelSpanWalker walker(texture);
  if (!walker.Packed())
    return;
  FAvailable = true;
  FWords = walker.Words();
  FMask = walker.PackedMask();
  TBmpSpeed scratch(400, 400);
  // TakePose takes every nonzero pixel it reads back for an outline pixel, so the scratch surface
  // must start all zero; it zeroes each pixel again after reading it, so the surface stays clear
  // for later triangles and poses.
  std::memset(scratch.Bits(), 0, size_t(scratch.ImageSize()));
  FPoses.resize(kSpinPoses);
  for (int32_t p = 0; p < kSpinPoses; ++p)
    TakePose(p, Scene, scratch);
}

void PixelWorkLimit::TakePose(int32_t p, const TScene& Scene, TBmpSpeed& Scratch) {
  const TTexelSpanWalker walker(Scene.Texture);
  // These are the settings SpinScene gives pose p with mesh and texture both on.
  const TSceneSettings s = SpinPose(p, true, true);
  const std::array<TTriangle2, kCubeTriangles> screens =
      ScreenTriangles(Scene.CubeModel, RotationFor(s.X, s.Y, s.Z, Scene.AngleStep), s.Persp);
  Pose& pose = FPoses[size_t(p)];
  const uint32_t rowWords = uint32_t(Scratch.RowBytes() / 4);
  for (int i = 0; i < kCubeTriangles; ++i) {
    const TTriangle2& screen = screens[size_t(i)];
    // Triangles facing away add no spans, no outline and no Triangle entry.
    if (FacingValue(screen) <= 0)
      continue;
    // The spans as the rules find them, each with the walk that samples its nearest texels.
    const detail::SortedTriangle t = detail::SortByRow(screen, Scene.TexCoords[size_t(i)]);
    for (int32_t y = t.A0.Y; y <= t.A2.Y; ++y) {
      const auto [L, S] = detail::EndsOfRow(t, y);
      // A row from L.x = 120 to S.x = 280 gives n = 160: 161 pixels, stepping +1 from L. When S
      // lies left of L, the step is -1.
      const int32_t n = S.x >= L.x ? S.x - L.x : L.x - S.x;
      const TWalkedCoordinates c = walker.Coordinates(n, L.u, S.u - L.u, L.v, S.v - L.v);
      // With rows of 400 words, the pixel at x 5 of row 10 starts at word 4005. V sits in the high
      // 32 bits and U in the low ones.
      pose.spans.push_back({uint32_t(y) * rowWords + uint32_t(L.x), L.x <= S.x ? 1 : -1, n + 1,
                            (uint64_t(c.VStart) << 32) + uint64_t(c.UStart),
                            (uint64_t(uint32_t(c.VStep)) << 32) + uint64_t(c.UStep)});
    }
    // The outline's pixels: the triangle's lines drawn on a clear surface, read back and cleared
    // again within the triangle's box.
    Scratch.FPenColor = kOutlineColor;
    DrawWireTriangle(screen, Scratch);
    // The box of the three corners holds the lines drawn between them.
    const auto [left, right] = std::minmax({screen[0].X, screen[1].X, screen[2].X});
    const auto [top, bottom] = std::minmax({screen[0].Y, screen[1].Y, screen[2].Y});
    for (int32_t y = top; y <= bottom; ++y) {
      uint32_t* row = Scratch.PixelRow(y);
      for (int32_t x = left; x <= right; ++x)
        if (row[x] != 0) {
          // This keeps the word the lines left on the surface, for Run to store at each outline
          // index.
          FOutlineWord = row[x];
          pose.outline.push_back(uint32_t(y) * rowWords + uint32_t(x));
          row[x] = 0;
        }
    }
    // The ends are running totals, so this triangle's work lies between the previous entry's ends
    // and these.
    pose.triangles.push_back({uint32_t(pose.spans.size()), uint32_t(pose.outline.size())});
  }
}

namespace {

#if defined(__x86_64__)
// The target attribute permits BMI and BMI2 instructions in this function only. The spans are
// taken as auto because the private Span type cannot be named here.
__attribute__((target("bmi,bmi2"))) void WalkSpans(uint32_t* pixels, const uint32_t* words,
                                                   uint64_t mask, const auto* spans,
                                                   const auto* end) {
  for (; spans != end; ++spans)
    detail::WalkPacked(pixels + spans->start, spans->step, spans->count, spans->p, spans->dp, mask,
                       words);
}
#endif

}  // namespace

void PixelWorkLimit::Run(int32_t p, HDC DC) {
  TBmpSpeed& S = *FBack;
  // Successive runs alternate between the two surfaces, as successive frames do.
  FBack = FBack == &FB0 ? &FB1 : &FB0;
  uint32_t* const pixels = S.PixelRow(0);
  FillWords(pixels, size_t(S.ImageSize()) / 4, 0);
  const Pose& pose = FPoses[size_t(p)];
  const uint32_t word = FOutlineWord;
  uint32_t spanAt = 0, outlineAt = 0;
  for (const Triangle& t : pose.triangles) {
#if defined(__x86_64__)
    WalkSpans(pixels, FWords, FMask, pose.spans.data() + spanAt, pose.spans.data() + t.spansEnd);
#endif
    // The outline index carries over from the previous triangle, so each triangle's outline is
    // stored after its own spans and before the next triangle's.
    for (; outlineAt < t.outlineEnd; ++outlineAt)
      pixels[pose.outline[outlineAt]] = word;
    spanAt = t.spansEnd;
  }
  // This keeps the stores from being dropped or moved past the copy to DC.
  benchmark::ClobberMemory();
  S.Draw(DC, 0, 0);
}

void PixelWorkLimit::Touch(int32_t p) const {
  const Pose& pose = FPoses[size_t(p)];
  uint64_t sum = 0;
  // Summing every span's p and every outline index reads all of the pose's tables, and
  // DoNotOptimize keeps the sum, so the reads stay.
  for (const Span& s : pose.spans)
    sum += s.p;
  for (uint32_t at : pose.outline)
    sum += at;
  benchmark::DoNotOptimize(sum);
}

int64_t PixelWorkLimit::SpanCount(int32_t p) const {
  return int64_t(FPoses[size_t(p)].spans.size());
}

int64_t PixelWorkLimit::OutlinePixels(int32_t p) const {
  return int64_t(FPoses[size_t(p)].outline.size());
}

}  // namespace cube
