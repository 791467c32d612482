// The sums a + c + c + ... of a span's texel coordinate (a an integer, c = d / n rounded to
// extended, every addition rounded to extended) in closed form, where they keep to one binary
// exponent range or change range once.
//
// Rests on every addition within a range [2^e, 2^(e+1)) adding the same amount: c rounded to
// the grid of 2^(e-63) that the extended format's 64-bit significand gives (docs/exact-walk.md,
// "Settling a halfway pixel", cases 2 and 3).
#pragma once

#include <bit>
#include <cstdint>

#include "core/exact/SmallDivisors.h"
#include "number/ExtendedReal.h"

namespace cube {

// Whether the sums up to step last >= 1 keep to the range of a, for 1 <= a < 2^24,
// |d| < 2^24 and 1 <= n <= 1024. Integers only: nothing waits on a division.
inline bool KeepsToRange(int32_t a, int32_t d, int32_t n, int32_t last) {
  const int e = std::bit_width(static_cast<uint32_t>(a)) - 1;
  // The sums move monotonically from a: they keep strictly inside the range when the last
  // exact value does (a sum on the lower edge would round on a finer grid).
  const int64_t lastScaled = int64_t{a} * n + int64_t{last} * d;
  return lastScaled > (int64_t{n} << e) && lastScaled < (int64_t{n} << (e + 1));
}

namespace detail {

// RunsBelow from the extended operations themselves: the first sum's 64-bit significand counts
// units of the grid, so s is known exactly and compared with d / n in integers.
inline int32_t RunsBelowByAddition(int32_t a, int32_t d, int32_t n) {
  const int e = std::bit_width(static_cast<uint32_t>(a)) - 1;
  const Extended first = Extended(a) + Extended(d) / Extended(n);
  const uint64_t significand = SoftOf(first).Significand();
  const int shift = 63 - e;
  const __int128 amount = __int128(significand) - (__int128(a) << shift);  // s, in grid units
  // (s - d / n) * n in grid units; never 0, as s is a short binary fraction and d / n is not.
  return amount * n - (__int128(d) << shift) < 0;
}

}  // namespace detail

// Where the sums keep to the range of a: 1 when every one lies below its exact value, 0 when
// every one lies above. The k-th sum differs from the exact value by k * (s - d / n), the same
// sign at every step, so exactly halfway values all round the same way. Requires d / n not to
// be a short binary fraction (the sums would be exact).
//
// In units of the grid, d / n is X = d * 2^(63-e) / n, and s is X rounded to 64 significant
// bits and then to an integer. The fraction of |X| is r / n with r = |d| * 2^(63-e) mod n, never
// 1/2. So |s| is the integer nearest to |X|, above it exactly when 2r > n; unless the first
// rounding lands exactly halfway between the two, which it can only where it keeps few fraction
// bits. Integers only, but for that case.
inline int32_t RunsBelow(int32_t a, int32_t d, int32_t n) {
  const int e = std::bit_width(static_cast<uint32_t>(a)) - 1;
  const int shift = 63 - e;
  const uint32_t magnitude = d < 0 ? 0u - uint32_t(d) : uint32_t(d);
  // Both factors are below n <= 2^10, so their product is small enough for the short division.
  const uint64_t r = SmallRemainderOf(
      SmallRemainderOf(magnitude, n) * uint32_t(RemainderOf(uint64_t{1} << shift, n)), n);
  // |X| - 1/2 - its integer part, times 2n.
  const uint64_t fromHalfway = 2 * r > uint64_t(n) ? 2 * r - n : n - 2 * r;
  // The integer bits of |X|: as many as of 2^bits(d) * 2^shift / 2^(bits(n) - 1), or one fewer
  // where |d| / n falls short of 2^(bits(d) - bits(n)).
  const int bitsOfD = std::bit_width(magnitude), bitsOfN = std::bit_width(uint32_t(n));
  const bool shorter = (uint64_t{magnitude} << bitsOfN) < (uint64_t(n) << bitsOfD);
  const int fractionBits = 64 - (bitsOfD + shift - bitsOfN + 1 - shorter);
  // Rounding to 64 bits moves |X| by at most 2^-(fractionBits + 1): onto the halfway point only
  // if fromHalfway / (2n) is within that.
  if (fractionBits <= bitsOfN && (fromHalfway << fractionBits) < uint64_t(n))
    return detail::RunsBelowByAddition(a, d, n);
  const bool magnitudeRoundsUp = 2 * r > uint64_t(n);
  return d > 0 ? !magnitudeRoundsUp : magnitudeRoundsUp;
}

// The sums of a span coordinate that leave the range of a once before step last: a closed form
// in each of the two ranges, and the one addition between them as it is. For 1 <= a < 2^24,
// |d| < 2^24, 1 <= n <= 1024 and 1 <= last <= n.
class TTwoRangeSums {
 public:
  TTwoRangeSums(int32_t a, int32_t d, int32_t n, int32_t last) {
    FChange = ChangeStep(a, d, n, last);
    if (FChange < 1)
      return;
    const Extended c = Extended(d) / Extended(n);
    FStart = a;
    FAmount = (FStart + c) - FStart;
    FSecondStart = (FStart + Extended(FChange - 1) * FAmount) + c;
    FSecondAmount = (FSecondStart + c) - FSecondStart;
    // c exactly halfway on the second range's grid: the amount would depend on the parity of
    // the sum entering the range.
    const int second = std::bit_width(static_cast<uint32_t>(a)) + (d > 0 ? 0 : -2);
    const Extended halfGrid = Extended(uint64_t{1} << second) * kHalfGridOfOne;
    const Extended rest = c - FSecondAmount;
    FValid = rest != halfGrid && rest != -halfGrid;
  }

  bool Valid() const { return FValid; }

  // The k-th sum rounded, 1 <= k <= last.
  int32_t RoundedAt(int32_t k) const {
    // Both are formed, and the one of k's range is taken, which is exact: the branch-free form
    // of Round(k < FChange ? first range's sum : second range's sum).
    const int32_t first = Round(FStart + Extended(k) * FAmount);
    const int32_t second = Round(FSecondStart + Extended(k - FChange) * FSecondAmount);
    return k < FChange ? first : second;
  }

 private:
  static constexpr Extended kHalfGridOfOne = 0x1p-64;

  // The first step in the next range, where the sums change range exactly once up to step
  // last; 0 where they keep to a's range, change it more than once, or an exact value lands on
  // the edge between.
  static int32_t ChangeStep(int32_t a, int32_t d, int32_t n, int32_t last) {
    const int e = std::bit_width(static_cast<uint32_t>(a)) - 1;
    const int64_t lastScaled = int64_t{a} * n + int64_t{last} * d;
    const int64_t low = int64_t{n} << e, high = int64_t{n} << (e + 1);
    if (d > 0) {
      // The last exact value inside [2^(e+1), 2^(e+2)), and none on its lower edge.
      const int64_t distance = high - int64_t{a} * n;
      if (!(high < lastScaled && lastScaled < 2 * high) || distance % d == 0)
        return 0;
      return int32_t(distance / d + 1);
    }
    // The last exact value inside [2^(e-1), 2^e), and none on 2^e after the start.
    const int64_t distance = int64_t{a} * n - low;
    if (e == 0 || !(low / 2 < lastScaled && lastScaled < low) ||
        (distance > 0 && distance % -d == 0))
      return 0;
    return int32_t(distance / -d + 1);
  }

  int32_t FChange = 0;
  Extended FStart = 0, FAmount = 0, FSecondStart = 0, FSecondAmount = 0;
  bool FValid = false;
};

}  // namespace cube
