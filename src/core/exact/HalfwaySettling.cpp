#include "core/exact/HalfwaySettling.h"

#include <cstddef>

#include "core/exact/HalfwaySteps.h"
#include "core/exact/NearestWalk.h"
#include "core/exact/RangeSums.h"
#include "number/ExtendedReal.h"

namespace cube {

namespace {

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
[[gnu::always_inline]] inline void SettleHalfwayPixels(uint32_t* start, int32_t step,
                                                       const SpanCoordinate& u,
                                                       const SpanCoordinate& v,
                                                       const TWalkedCoordinates& walked,
                                                       const TTexelSpanWalker& walker) {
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
             start[ptrdiff_t(k) * step] = walker.WordAt(settled, walked.V(k));
           });
  v.Settle([&](int32_t k) { return walked.V(k); },
           [&](int32_t k, int32_t settled) {
             start[ptrdiff_t(k) * step] = walker.WordAt(uAt[k], settled);
           });
}

[[gnu::always_inline]] inline void SettleSpan(const THalfwaySpan& Span,
                                              const TTexelSpanWalker& walker) {
  const int32_t n = Span.N < 0 ? -Span.N : Span.N;
  const SpanCoordinate u(Span.Lu, Span.Su, n), v(Span.Lv, Span.Sv, n);
  // Branch-free form of: u.HalfwayCount() <= 1 && v.HalfwayCount() <= 1 (counts are never
  // negative).
  if ((u.HalfwayCount() | v.HalfwayCount()) <= 1) {
    // Only the middle pixel is halfway (in U, V or both): nothing of the walk is needed.
    Span.Start[ptrdiff_t(n / 2) * (Span.N < 0 ? -1 : 1)] =
        walker.WordAt(u.AtMiddle(), v.AtMiddle());
    return;
  }
  SettleHalfwayPixels(Span.Start, Span.N < 0 ? -1 : 1, u, v,
                      walker.Coordinates(n, Span.Lu, Span.Su - Span.Lu, Span.Lv, Span.Sv - Span.Lv),
                      walker);
}

}  // namespace

// The settling of a span is inlined into this loop, as a call per span would cost.
void SettleHalfwaySpans(const THalfwaySpan* Spans, int32_t Count, const TTexelSpanWalker& Walker) {
  for (int32_t i = 0; i < Count; ++i)
    SettleSpan(Spans[i], Walker);
}

}  // namespace cube
