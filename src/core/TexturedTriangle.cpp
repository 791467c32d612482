#include "core/TexturedTriangle.h"

#include "core/BmpSpeed.h"
#include "core/WordFill.h"
#include "core/exact/EdgeWalk.h"
#include "core/exact/HalfwaySettling.h"
#include "core/exact/HalfwaySteps.h"
#include "core/exact/NearestWalk.h"
#include "core/exact/TexelSpanWalk.h"

// The frame surface's walk: the same pixels as the rules pixel by pixel, mostly in integers. It
// rests on the rules' extended values rounding as their exact values a + k * d / m do, except
// exactly halfway (docs/exact-walk.md, "Why the walked values round as the extended ones, except
// exactly halfway"): the halfway pixels are found and settled apart.

namespace {

using namespace cube;
using namespace cube::detail;

// Texel coordinates below 2^24 and surfaces up to 1024 pixels keep every value inside the
// bounds the integer walks are exact for.
constexpr int32_t kMaxTexelExtent = int32_t{1} << 24;
constexpr int32_t kMaxSurfaceExtent = TNearestWalk::kMaxDenominator;

// Every texel the triangle can sample lies inside the image: rounded texel positions never
// leave the bounding box of the three texel points, so checking those three is enough.
bool SamplesInside(const SortedTriangle& t, const TTextureImage& image) {
  for (const TPoint2& p : {t.T0, t.T1, t.T2})
    if (p.X < 0 || p.Y < 0 || p.X >= image.Width || p.Y >= image.Height)
      return false;
  return true;
}

// Walks the span; true when it is to be settled, its details then in Out.
template <bool kPacked>
bool WalkSpan(uint32_t* row, const EdgePoint& L, const EdgePoint& S, const TTexelSpanWalker& walker,
              THalfwaySpan& Out) {
  const int32_t n = S.x >= L.x ? S.x - L.x : L.x - S.x;
  const int32_t step = L.x <= S.x ? 1 : -1;  // walked from the long-edge end
  uint32_t* const start = row + L.x;
  if (n == 0) {
    *start = walker.WordAt(L.u, L.v);
    return false;
  }
  walker.Walk<kPacked>(start, step, n, L.u, S.u - L.u, L.v, S.v - L.v);
  Out.Start = start;
  Out.N = step * n;
  Out.Lu = L.u;
  Out.Lv = L.v;
  Out.Su = S.u;
  Out.Sv = S.v;
  // Branch-free form of: HasHalfwaySteps(du, n) || HasHalfwaySteps(dv, n). Only spans with
  // halfway steps in U or V need settling.
  return (int(HasHalfwaySteps(S.u - L.u, n)) | int(HasHalfwaySteps(S.v - L.v, n))) != 0;
}

// Walks every row of the triangle; returns how many spans it left in halfway[] to be settled.
template <bool kPacked>
int32_t WalkRows(const SortedTriangle& t, TBmpSpeed& S, const TTexelSpanWalker& walker,
                 THalfwaySpan* halfway) {
  TEdgeWalk longEdge, upperEdge, lowerEdge;
  if (t.A2.Y > t.A0.Y)
    longEdge = TEdgeWalk(t.A0, t.T0, t.A2, t.T2);
  if (t.A1.Y > t.A0.Y)
    upperEdge = TEdgeWalk(t.A0, t.T0, t.A1, t.T1);
  if (t.A2.Y > t.A1.Y)
    lowerEdge = TEdgeWalk(t.A1, t.T1, t.A2, t.T2);
  int32_t halfwayCount = 0;
  for (int32_t y = t.A0.Y; y <= t.A2.Y; ++y) {
    const EdgePoint L = t.A2.Y == t.A0.Y ? EdgePoint{t.A0.X, t.T0.X, t.T0.Y} : longEdge.Next();
    // The middle vertex's row takes its short-edge point from edge 1 -> 2.
    const EdgePoint Sh = y < t.A1.Y         ? upperEdge.Next()
                         : t.A2.Y == t.A1.Y ? EdgePoint{t.A1.X, t.T1.X, t.T1.Y}
                                            : lowerEdge.Next();
    halfwayCount += WalkSpan<kPacked>(S.PixelRow(y), L, Sh, walker, halfway[halfwayCount]);
  }
  return halfwayCount;
}

// The row loop once with the packed walk, compiled for BMI2 (and BMI1, which every processor
// with BMI2 has: its bit instructions shorten the span set-up), and once without; each with all
// it calls inlined. The packed walk is x86-64's alone.
#if defined(__x86_64__)
__attribute__((target("bmi,bmi2"), flatten)) int32_t WalkRowsPacked(const SortedTriangle& t,
                                                                    TBmpSpeed& S,
                                                                    const TTexelSpanWalker& walker,
                                                                    THalfwaySpan* halfway) {
  return WalkRows<true>(t, S, walker, halfway);
}
#endif

__attribute__((flatten)) int32_t WalkRowsSeparate(const SortedTriangle& t, TBmpSpeed& S,
                                                  const TTexelSpanWalker& walker,
                                                  THalfwaySpan* halfway) {
  return WalkRows<false>(t, S, walker, halfway);
}

}  // namespace

template <>
void DrawTexturedTriangle<TBmpSpeed>(const TTriangle2& Screen, const TTriangle2& Texels,
                                     TBmpSpeed& S, const TSampledTexture& Texture) {
  if (!InsideSurface(Screen, S))
    return;
  const SortedTriangle t = SortByRow(Screen, Texels);
  const TTextureImage& Image = Texture.Image();

  if (Image.Width < 1) {
    // No image: every pixel of every span is white, whatever the texels.
    for (int32_t y = t.A0.Y; y <= t.A2.Y; ++y) {
      const RowSpan span = SpanOfRow(t, y);
      FillWordsToward(S.PixelRow(y) + span.x, size_t(span.n) + 1, span.step, kWhiteWord);
    }
    return;
  }
  if (!Image.Is24Bit || Texture.Words() == nullptr || Image.Width > kMaxTexelExtent ||
      Image.Height > kMaxTexelExtent || S.Width() > kMaxSurfaceExtent ||
      S.Height() > kMaxSurfaceExtent || !SamplesInside(t, Image)) {
    // Texels outside the image, no texels at all, no word copy of them, or sizes beyond the
    // integer walks.
    DrawTexturedTriangleByPixel(Screen, Texels, S, Image);
    return;
  }

  // The texels all lie inside the image: no texel row is ever stale and no check is needed.
  const TTexelSpanWalker walker(Texture);
  // Spans with halfway steps are settled once all are walked: the walks then follow one another
  // without a branch between them on whether a span has halfway steps, which the processor
  // would mispredict often. Settling a row later changes nothing, as no other span of the triangle
  // touches it.
  THalfwaySpan halfway[kMaxSurfaceExtent];
#if defined(__x86_64__)
  const int32_t halfwayCount = walker.Packed() ? WalkRowsPacked(t, S, walker, halfway)
                                               : WalkRowsSeparate(t, S, walker, halfway);
#else
  const int32_t halfwayCount = WalkRowsSeparate(t, S, walker, halfway);
#endif
  SettleHalfwaySpans(halfway, halfwayCount, walker);
}
