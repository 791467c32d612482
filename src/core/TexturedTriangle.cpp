#include "core/TexturedTriangle.h"

#include "core/BmpSpeed.h"
#include "core/HalfwaySteps.h"
#include "core/NearestWalk.h"
#include "core/RangeSums.h"
#include "core/TexelSpanWalk.h"
#include "core/WordFill.h"

// The frame surface's walk: the same pixels as the rules pixel by pixel, mostly in integers.
//
// Every rounded value of the rasterizer (edge points and texel positions) has the form
// a + k * d / m with small integers, computed in extended arithmetic whose errors stay far below
// the distance from such a value to a halfway point. So the extended result rounds as the exact
// value does, except exactly halfway, where the extended rounding errors decide. The walk takes
// nearest integers from fixed-point walks, finds the halfway steps by number theory, and settles
// only those, as the extended additions would round them.

namespace {

using namespace textured_detail;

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

// The points of edge a -> b (ya < yb) on the rows from ya down, one row per call of Next().
class EdgeStepper {
 public:
  EdgeStepper() = default;
  EdgeStepper(const TPoint2& A, const TPoint2& TA, const TPoint2& B, const TPoint2& TB)
      : FA(&A),
        FTA(&TA),
        FB(&B),
        FTB(&TB),
        FY(A.Y),
        FX(A.X, B.X - A.X, B.Y - A.Y),
        FU(TA.X, TB.X - TA.X, B.Y - A.Y),
        FV(TA.Y, TB.Y - TA.Y, B.Y - A.Y) {}

  EdgePoint Next() {
    const EdgePoint p = FX.Halfway() || FU.Halfway() || FV.Halfway()
                            ? PointOnEdge(*FA, *FTA, *FB, *FTB, FY)
                            : EdgePoint{FX.Nearest(), FU.Nearest(), FV.Nearest()};
    FX.Advance();
    FU.Advance();
    FV.Advance();
    ++FY;
    return p;
  }

 private:
  const TPoint2 *FA = nullptr, *FTA = nullptr, *FB = nullptr, *FTB = nullptr;
  int32_t FY = 0;
  TNearestWalk FX, FU, FV;
};

uint32_t WordAt(const TTextureImage& image, int32_t u, int32_t v) {
  return image.Words[(size_t(v) << image.WordsRowShift) + size_t(u)];
}

// One texel coordinate across a span of n pixels after the first, from the long-edge end (from)
// to the short-edge end (to), and its halfway steps.
class SpanCoordinate {
 public:
  SpanCoordinate(int32_t from, int32_t to, int32_t n)
      : FFrom(from), FDelta(to - from), FN(n), FHalfway(HalfwayStepsOf(FDelta, n)) {}

  int32_t HalfwayCount() const { return FHalfway.Count; }
  int32_t HalfwayStep(int32_t i) const { return FHalfway.First + i * FHalfway.Period; }

  // The rounded coordinate at the middle step n / 2 where there is at most one halfway step.
  // One halfway step means gcd(d, n) = 1: it is the middle one, d is odd, and the walk stored
  // the upper integer a + (d + 1) / 2 there. With none, d is even and a + d / 2 is exact.
  int32_t AtMiddle() const {
    if (HalfwayCount() == 0)
      return FFrom + FDelta / 2;
    const int32_t upper = FFrom + (FDelta + 1) / 2;
    int32_t value = upper;
    Settle([&](int32_t) { return upper; }, [&](int32_t, int32_t settled) { value = settled; });
    return value;
  }

  // The rounded coordinate at every halfway step k, as the extended additions U := U + dU give
  // it, handed to Put(k, value) in the order of the steps. Walked(k) is what the walk stored at
  // step k: the nearest integer, exactly halfway the upper one.
  template <class WalkedAt, class Sink>
  void Settle(WalkedAt Walked, Sink Put) const {
    const int32_t count = HalfwayCount();
    if (count == 0)
      return;
    if (FHalfway.ExactSums) {
      for (int32_t i = 0; i < count; ++i) {
        const int32_t k = HalfwayStep(i);
        Put(k, Walked(k) & ~1);  // exactly halfway: the even neighbour
      }
      return;
    }
    // Sums in one exponent range or two have closed forms, which decide from integers alone
    // which way to go where they can: a branch waiting on the extended division would be
    // mispredicted about as often as not.
    const int32_t last = HalfwayStep(count - 1);
    if (FFrom >= 1 && KeepsToRange(FFrom, FDelta, FN, last)) {
      // Every halfway value rounds the same way; the walk stored the upper integer.
      const int32_t below = RunsBelow(FFrom, FDelta, FN);
      for (int32_t i = 0; i < count; ++i) {
        const int32_t k = HalfwayStep(i);
        Put(k, Walked(k) - below);
      }
      return;
    }
    if (FFrom >= 1) {
      const TTwoRangeSums sums(FFrom, FDelta, FN, last);
      if (sums.Valid()) {
        for (int32_t i = 0; i < count; ++i) {
          const int32_t k = HalfwayStep(i);
          Put(k, sums.RoundedAt(k));
        }
        return;
      }
    }
    // Otherwise the additions are replayed from the span's start: U is never recomputed from k.
    const Extended increment = Extended(FDelta) / Extended(FN);
    Extended sum = FFrom;
    int32_t done = 0;
    for (int32_t i = 0; i < count; ++i) {
      const int32_t k = HalfwayStep(i);
      for (; done < k; ++done)
        sum = sum + increment;
      Put(k, Round(sum));
    }
  }

 private:
  int32_t FFrom, FDelta, FN;
  THalfwaySteps FHalfway;
};

// Rewrites the span's pixels at the halfway steps: first those of U with V's walked value, then
// those of V with U's value, which rewrites correctly a pixel where both are halfway.
void SettleHalfwayPixels(uint32_t* start, int32_t step, const SpanCoordinate& u,
                         const SpanCoordinate& v, const TWalkedCoordinates& walked,
                         const TTextureImage& image) {
  // U at V's halfway steps: the walked value, or the settled one where U is halfway too. Only
  // the entries of V's steps are written and read.
  int32_t uAt[TNearestWalk::kMaxDenominator + 1];
  const int32_t countV = v.HalfwayCount();
  for (int32_t i = 0; i < countV; ++i) {
    const int32_t k = v.HalfwayStep(i);
    uAt[k] = walked.U(k);
  }
  u.Settle([&](int32_t k) { return walked.U(k); },
           [&](int32_t k, int32_t settled) {
             uAt[k] = settled;
             start[ptrdiff_t(k) * step] = WordAt(image, settled, walked.V(k));
           });
  v.Settle([&](int32_t k) { return walked.V(k); },
           [&](int32_t k, int32_t settled) {
             start[ptrdiff_t(k) * step] = WordAt(image, uAt[k], settled);
           });
}

// A walked span with halfway steps, whose halfway pixels are settled after the
// triangle's walks: kept small, as the walks want the first-level cache for texels.
struct HalfwaySpan {
  uint32_t* Start;
  int32_t N;  // negative when walked leftward
  int32_t Lu, Lv, Su, Sv;
};

// Walks the span; true when it is to be settled, its details then in Out.
template <bool kPacked>
bool WalkSpan(uint32_t* row, const EdgePoint& L, const EdgePoint& S, const TTexelSpanWalker& walker,
              const TTextureImage& image, HalfwaySpan& Out) {
  const int32_t n = S.x >= L.x ? S.x - L.x : L.x - S.x;
  const int32_t step = L.x <= S.x ? 1 : -1;  // walked from the long-edge end
  uint32_t* const start = row + L.x;
  if (n == 0) {
    *start = WordAt(image, L.u, L.v);
    return false;
  }
  walker.Walk<kPacked>(start, step, n, L.u, S.u - L.u, L.v, S.v - L.v);
  Out.Start = start;
  Out.N = step * n;
  Out.Lu = L.u;
  Out.Lv = L.v;
  Out.Su = S.u;
  Out.Sv = S.v;
  // Only spans with halfway steps in U or V need settling (both asked, no branch between).
  return (int(HasHalfwaySteps(S.u - L.u, n)) | int(HasHalfwaySteps(S.v - L.v, n))) != 0;
}

// Walks every row of the triangle; returns how many spans it left in halfway[] to be settled.
template <bool kPacked>
int32_t WalkRows(const SortedTriangle& t, TBmpSpeed& S, const TTextureImage& Image,
                 const TTexelSpanWalker& walker, HalfwaySpan* halfway) {
  EdgeStepper longEdge, upperEdge, lowerEdge;
  if (t.A2.Y > t.A0.Y)
    longEdge = EdgeStepper(t.A0, t.T0, t.A2, t.T2);
  if (t.A1.Y > t.A0.Y)
    upperEdge = EdgeStepper(t.A0, t.T0, t.A1, t.T1);
  if (t.A2.Y > t.A1.Y)
    lowerEdge = EdgeStepper(t.A1, t.T1, t.A2, t.T2);
  int32_t halfwayCount = 0;
  for (int32_t y = t.A0.Y; y <= t.A2.Y; ++y) {
    const EdgePoint L = t.A2.Y == t.A0.Y ? EdgePoint{t.A0.X, t.T0.X, t.T0.Y} : longEdge.Next();
    // The middle vertex's row takes its short-edge point from edge 1 -> 2.
    const EdgePoint Sh = y < t.A1.Y         ? upperEdge.Next()
                         : t.A2.Y == t.A1.Y ? EdgePoint{t.A1.X, t.T1.X, t.T1.Y}
                                            : lowerEdge.Next();
    halfwayCount += WalkSpan<kPacked>(S.PixelRow(y), L, Sh, walker, Image, halfway[halfwayCount]);
  }
  return halfwayCount;
}

// The row loop once with the packed walk, compiled for BMI2 (and BMI1, which every processor
// with BMI2 has: its bit instructions shorten the span set-up), and once without; each with all
// it calls inlined.
__attribute__((target("bmi,bmi2"), flatten)) int32_t WalkRowsPacked(const SortedTriangle& t,
                                                                    TBmpSpeed& S,
                                                                    const TTextureImage& Image,
                                                                    const TTexelSpanWalker& walker,
                                                                    HalfwaySpan* halfway) {
  return WalkRows<true>(t, S, Image, walker, halfway);
}

__attribute__((flatten)) int32_t WalkRowsSeparate(const SortedTriangle& t, TBmpSpeed& S,
                                                  const TTextureImage& Image,
                                                  const TTexelSpanWalker& walker,
                                                  HalfwaySpan* halfway) {
  return WalkRows<false>(t, S, Image, walker, halfway);
}

void SettleSpan(const HalfwaySpan& Span, const TTexelSpanWalker& walker,
                const TTextureImage& image) {
  const int32_t n = Span.N < 0 ? -Span.N : Span.N;
  const SpanCoordinate u(Span.Lu, Span.Su, n), v(Span.Lv, Span.Sv, n);
  if ((u.HalfwayCount() | v.HalfwayCount()) <= 1) {
    // Only the middle pixel is halfway (in U, V or both): nothing of the walk is needed.
    Span.Start[ptrdiff_t(n / 2) * (Span.N < 0 ? -1 : 1)] =
        WordAt(image, u.AtMiddle(), v.AtMiddle());
    return;
  }
  SettleHalfwayPixels(Span.Start, Span.N < 0 ? -1 : 1, u, v,
                      walker.Coordinates(n, Span.Lu, Span.Su - Span.Lu, Span.Lv, Span.Sv - Span.Lv),
                      image);
}

}  // namespace

template <>
void DrawTexturedTriangle<TBmpSpeed>(const TTriangle2& Screen, const TTriangle2& Texels,
                                     TBmpSpeed& S, const TTextureImage& Image) {
  if (!InsideSurface(Screen, S))
    return;
  const SortedTriangle t = SortByRow(Screen, Texels);

  if (Image.Width < 1) {
    // No image: every pixel of every span is white, whatever the texels.
    for (int32_t y = t.A0.Y; y <= t.A2.Y; ++y) {
      const RowSpan span = SpanOfRow(t, y);
      FillWordsToward(S.PixelRow(y) + span.x, size_t(span.n) + 1, span.step, kWhiteWord);
    }
    return;
  }
  if (!Image.Is24Bit || Image.Words == nullptr || Image.Width > kMaxTexelExtent ||
      Image.Height > kMaxTexelExtent || S.Width() > kMaxSurfaceExtent ||
      S.Height() > kMaxSurfaceExtent || !SamplesInside(t, Image)) {
    // Texels outside the image, no texels at all, no word copy of them, or sizes beyond the
    // integer walks.
    DrawTexturedTriangleByPixel(Screen, Texels, S, Image);
    return;
  }

  // The texels all lie inside the image: no texel row is ever stale and no check is needed.
  const TTexelSpanWalker walker(Image);
  // Spans with halfway steps are settled once all are walked: the walks then follow one another
  // without a branch between them on whether a span has halfway steps, which the processor
  // would mispredict often. Settling a row later changes nothing, as no other span of the triangle
  // touches it.
  HalfwaySpan halfway[kMaxSurfaceExtent];
  const int32_t halfwayCount = walker.Packed() ? WalkRowsPacked(t, S, Image, walker, halfway)
                                               : WalkRowsSeparate(t, S, Image, walker, halfway);
  for (int32_t i = 0; i < halfwayCount; ++i)
    SettleSpan(halfway[i], walker, Image);
}
