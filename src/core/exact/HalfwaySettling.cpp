#include "core/exact/HalfwaySettling.h"

#include <cstddef>

#include "core/exact/HalfwayRounding.h"
#include "core/exact/HalfwaySteps.h"
#include "core/exact/NearestWalk.h"
#include "core/exact/RangeSums.h"
#include "number/ExtendedReal.h"

namespace cube {

namespace {

// One texel coordinate across a span of n pixels after the first, from the long-edge end (from)
// to the short-edge end (to): its halfway steps and the way the additions round them.
class SpanCoordinate {
 public:
  SpanCoordinate(int32_t from, int32_t to, int32_t n)
      : FFrom(from),
        FDelta(to - from),
        FN(n),
        FHalfway(HalfwayStepsOf(FDelta, n)),
        FRounding(FHalfway.Count == 0 ? THalfwayRounding::Up
                                      : HalfwayRoundingOf(from, FDelta, n, FHalfway)) {}

  int32_t HalfwayCount() const { return FHalfway.Count; }
  int32_t HalfwayStep(int32_t i) const { return FHalfway.First + i * FHalfway.Period; }
  // Whether the walk's value is already right at every step: the upper integer at each halfway
  // step (or there are none).
  bool AsWalked() const { return FRounding == THalfwayRounding::Up; }

  // The rounded coordinate at the middle step n / 2 where there is at most one halfway step.
  // One halfway step means gcd(d, n) = 1: it is the middle one, d is odd, and the walk stored
  // the upper integer a + (d + 1) / 2 there. With none (and n even), d is even and a + d / 2 is
  // exact.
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
  // step k: exactly halfway, the upper integer.
  template <class WalkedAt, class Sink>
  void Settle(WalkedAt Walked, Sink Put) const {
    const int32_t count = HalfwayCount();
    switch (FRounding) {
      case THalfwayRounding::Up:
        break;
      case THalfwayRounding::Even: {
        // The halfway values step by the odd d / gcd(d, n) from one halfway step to the next, so
        // their upper integers are odd at every other step: only those move, to the one below.
        for (int32_t i = (Walked(FHalfway.First) & 1) ? 0 : 1; i < count; i += 2) {
          const int32_t k = HalfwayStep(i);
          Put(k, Walked(k) - 1);
        }
        break;
      }
      case THalfwayRounding::Down:
        for (int32_t i = 0; i < count; ++i) {
          const int32_t k = HalfwayStep(i);
          Put(k, Walked(k) - 1);
        }
        break;
      case THalfwayRounding::Sums: {
        TRangeSums sums(FFrom, FDelta, FN);
        for (int32_t i = 0; i < count; ++i) {
          const int32_t k = HalfwayStep(i);
          Put(k, sums.RoundedAt(k));
        }
        break;
      }
    }
  }

 private:
  int32_t FFrom, FDelta, FN;
  THalfwaySteps FHalfway;
  THalfwayRounding FRounding;
};

[[gnu::always_inline]] inline void SettleSpan(const THalfwaySpan& Span,
                                              const TTexelSpanWalker& walker) {
  const int32_t n = Span.N < 0 ? -Span.N : Span.N;
  const SpanCoordinate u(Span.Lu, Span.Su, n), v(Span.Lv, Span.Sv, n);
  if (u.AsWalked() && v.AsWalked())
    return;
  const ptrdiff_t step = Span.N < 0 ? -1 : 1;
  uint32_t* const start = Span.Start;
  // Branch-free form of: u.HalfwayCount() <= 1 && v.HalfwayCount() <= 1 (counts are never
  // negative).
  if ((u.HalfwayCount() | v.HalfwayCount()) <= 1) {
    // Only the middle pixel is halfway (in U, V or both): nothing of the walk is needed.
    start[(n / 2) * step] = walker.WordAt(u.AtMiddle(), v.AtMiddle());
    return;
  }
  const TWalkedCoordinates walked =
      walker.Coordinates(n, Span.Lu, Span.Su - Span.Lu, Span.Lv, Span.Sv - Span.Lv);
  const auto walkedU = [&](int32_t k) { return walked.U(k); };
  const auto walkedV = [&](int32_t k) { return walked.V(k); };
  if (v.AsWalked()) {
    u.Settle(walkedU, [&](int32_t k, int32_t settled) {
      start[k * step] = walker.WordAt(settled, walked.V(k));
    });
    return;
  }
  if (u.AsWalked()) {
    v.Settle(walkedV, [&](int32_t k, int32_t settled) {
      start[k * step] = walker.WordAt(walked.U(k), settled);
    });
    return;
  }
  // Both: first the pixels of U's halfway steps with V's walked value, then those of V's steps
  // with U's settled value, which rewrites correctly a pixel where both are halfway. U at V's
  // halfway steps: the walked value, or the settled one where U is halfway too; only the
  // entries of V's steps are read.
  int32_t uAt[TNearestWalk::kMaxDenominator + 1];
  for (int32_t i = 0; i < v.HalfwayCount(); ++i) {
    const int32_t k = v.HalfwayStep(i);
    uAt[k] = walked.U(k);
  }
  u.Settle(walkedU, [&](int32_t k, int32_t settled) {
    uAt[k] = settled;
    start[k * step] = walker.WordAt(settled, walked.V(k));
  });
  v.Settle(walkedV,
           [&](int32_t k, int32_t settled) { start[k * step] = walker.WordAt(uAt[k], settled); });
}

}  // namespace

// The settling of a span is inlined into this loop, as a call per span would cost.
void SettleHalfwaySpans(const THalfwaySpan* Spans, int32_t Count, const TTexelSpanWalker& Walker) {
  for (int32_t i = 0; i < Count; ++i)
    SettleSpan(Spans[i], Walker);
}

}  // namespace cube
