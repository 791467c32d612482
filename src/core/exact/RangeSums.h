// The sums a + c + c + ... of a span's texel coordinate (a an integer, c = d / n rounded to
// extended, every addition rounded to extended) in closed form, where they keep to one binary
// exponent range or change range once.
//
// Rests on every addition within a range [2^e, 2^(e+1)) adding the same amount: c rounded to
// the grid of 2^(e-63) that the extended format's 64-bit significand gives (docs/exact-walk.md,
// "Settling a halfway pixel", cases 2 and 3).
#pragma once

#include <array>
#include <bit>
#include <cstdint>

#include "core/exact/SmallDivisors.h"
#include "number/ExtendedReal.h"
#include "number/WideInteger.h"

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

namespace detail {

// 2^40 mod m for m = 1 .. 1024, built by the compiler.
inline constexpr std::array<uint16_t, kMaxSmallDivisor + 1> kTwoToFortyRemainders = [] {
  std::array<uint16_t, kMaxSmallDivisor + 1> r{};
  for (uint64_t m = 1; m < r.size(); ++m)
    r[m] = uint16_t((uint64_t{1} << 40) % m);
  return r;
}();

// RunsBelow's decision from integers alone, and whether it needs the extended addition instead
// (ByAddition). Defined, and without branches, for any 1 <= a < 2^24, |d| < 2^24 and
// 1 <= n <= 1024, so that it can be worked out before it is known to be wanted; it means
// something only where the sums keep to the range of a.
struct TOneRangeDirection {
  bool Below, ByAddition;
};

inline TOneRangeDirection OneRangeDirection(int32_t a, int32_t d, int32_t n) {
  const int e = std::bit_width(static_cast<uint32_t>(a)) - 1;
  const int shift = 63 - e;
  const uint32_t magnitude = d < 0 ? 0u - uint32_t(d) : uint32_t(d);
  // r = |d| * 2^(63-e) mod n, as (|d| * 2^(23-e) mod n) * (2^40 mod n) mod n: the first factor
  // is below 2^47, the product of the two remainders below 2^20.
  const uint64_t r = SmallRemainderOf(
      uint32_t(RemainderOf(uint64_t{magnitude} << (23 - e), n)) * kTwoToFortyRemainders[n], n);
  // |X| - 1/2 - its integer part, times 2n.
  const uint64_t fromHalfway = 2 * r > uint64_t(n) ? 2 * r - n : n - 2 * r;
  // The integer bits of |X|: as many as of 2^bits(d) * 2^shift / 2^(bits(n) - 1), or one fewer
  // where |d| / n falls short of 2^(bits(d) - bits(n)).
  const int bitsOfD = std::bit_width(magnitude), bitsOfN = std::bit_width(uint32_t(n));
  const bool shorter = (uint64_t{magnitude} << bitsOfN) < (uint64_t(n) << bitsOfD);
  const int fractionBits = 64 - (bitsOfD + shift - bitsOfN + 1 - shorter);
  // Rounding to 64 bits moves |X| by at most 2^-(fractionBits + 1): onto the halfway point only
  // if fromHalfway / (2n) is within that. (Where the sums keep to the range, |X| < 2^64 and
  // fractionBits >= 0; the mask only keeps other inputs defined.)
  const bool byAddition =
      (fractionBits <= bitsOfN) & ((fromHalfway << (fractionBits & 63)) < uint64_t(n));
  // Branch-free form of: d > 0 ? !magnitudeRoundsUp : magnitudeRoundsUp.
  const bool magnitudeRoundsUp = 2 * r > uint64_t(n);
  return {bool(magnitudeRoundsUp ^ (d > 0)), byAddition};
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
  const detail::TOneRangeDirection direction = detail::OneRangeDirection(a, d, n);
  return direction.ByAddition ? detail::RunsBelowByAddition(a, d, n) : direction.Below;
}

namespace detail {

// The same from the extended operations, where they are the processor's own and cheaper than
// the integers: s = (a + c) - a exactly, as a + c keeps to a's range. c lies on a grid no
// coarser than s's (|c| is below twice the range's width), so where s != c they differ by at
// least a unit of c's last place, more than c's own rounding moved it from d / n: s - d / n then
// has the sign of s - c. Where s == c, the sign is that of c's own rounding, which the integers
// of RunsBelowByAddition tell. Like RunsBelow, where the sums keep to a's range.
inline bool RunsBelowByExtended(int32_t a, int32_t d, int32_t n) {
  const Extended c = Extended(d) / Extended(n);
  const Extended start = a;
  const Extended amount = (start + c) - start;
  if (amount == c) [[unlikely]]
    return RunsBelowByAddition(a, d, n);
  return amount < c;
}

}  // namespace detail

namespace detail {

// How TRangeSumsIn holds and adds the sums. In extended, as the rules do: what the x87 does
// fastest.
struct TExtendedSums {
  using Value = Extended;
  static Value Of(int32_t a) { return Extended(a); }
  static Value Quotient(int32_t d, int32_t n) { return Extended(d) / Extended(n); }
  static Value Added(Value S, Value c) { return S + c; }
  // j times a range's amount, added to its second sum: exact, a multiple of the range's grid
  // below 2^(E+1).
  static Value Stepped(Value Second, int32_t j, Value Amount) {
    return Second + Extended(j) * Amount;
  }
  static int32_t Rounded(Value S) { return Round(S); }
  // S < 2^e, for the ranges the sums meet: -10 <= e < 24.
  static bool Below(Value S, int e) {
    return S < (e >= 0 ? Extended(int64_t{1} << e) : Extended(1) / Extended(int64_t{1} << -e));
  }
};

// As integers of 2^-76, in which every sum from 2^-10 up and c itself are exact: an extended
// addition is then the exact sum rounded to 64 significant bits, halves to the even neighbour.
// The same bits as the extended operations, and far cheaper than the software type's.
struct TIntegerSums {
  using Value = __int128;
  using Wide = unsigned __int128;
  static constexpr int kUnitBits = 76;
  static constexpr int kBiasOfOne = 16383;  // the biased exponent of 1

  static Value Of(int32_t a) { return Value(a) << kUnitBits; }
  // c = d / n as the rules round it: |d| / n = 2^e * q / 2^63 with q the quotient of
  // |d| * 2^(63 - e) by n, rounded to an integer, halves to the even one (the quotient has 64
  // bits, as 2^e <= |d| / n < 2^(e + 1)). The division is long division in two steps, each
  // within 64 bits: |d| * 2^30 by n, then its remainder times the rest of the power.
  static Value Quotient(int32_t d, int32_t n) {
    const uint64_t magnitude = d < 0 ? 0 - uint64_t(int64_t{d}) : uint64_t(d);
    const int bitsOfD = std::bit_width(magnitude), bitsOfN = std::bit_width(uint32_t(n));
    const int e = bitsOfD - bitsOfN - ((magnitude << bitsOfN) < (uint64_t(n) << bitsOfD));
    const int rest = 63 - e - 30;  // 10 <= rest <= 43, as -10 <= e <= 23
    const uint64_t high = QuotientOf(magnitude << 30, n);
    const uint64_t highRemainder = (magnitude << 30) - high * uint64_t(n);
    const uint64_t low = QuotientOf(highRemainder << rest, n);
    const uint64_t remainder = (highRemainder << rest) - low * uint64_t(n);
    // Rounding never carries q to 2^64: |d| / n is a power of two, or lies at least 2^-34 of
    // itself away from every one (|d| < 2^24, n <= 1024), far more than the rounding moves it.
    uint64_t q = (high << rest) + low;
    q += (2 * remainder > uint64_t(n)) | ((2 * remainder == uint64_t(n)) & (q & 1));
    const Value magnitudeOfC = Value(ShiftedLeft(Wide(q), e - 63 + kUnitBits));
    return d < 0 ? -magnitudeOfC : magnitudeOfC;
  }
  // For a positive sum.
  static Value Added(Value S, Value c) {
    const Wide sum = Wide(S + c);
    const uint64_t high = uint64_t(sum >> 64);
    const int bits = high != 0 ? 128 - std::countl_zero(high) : 64;
    if (bits <= 64)
      return Value(sum);
    const int shift = bits - 64;
    Wide kept = ShiftedRight(sum, shift);
    const Wide rest = sum & (ShiftedLeft(1, shift) - 1), half = ShiftedLeft(1, shift - 1);
    kept += (rest > half) | ((rest == half) & (kept & 1));
    return Value(ShiftedLeft(kept, shift));
  }
  // (j >= 0, as At asks.)
  static Value Stepped(Value Second, int32_t j, Value Amount) {
    return Second + Value(WideTimes(Wide(Amount), uint32_t(j)));
  }
  // Round, halves to the even neighbour.
  static int32_t Rounded(Value S) {
    const Wide sum = Wide(S);
    const Wide whole = sum >> kUnitBits, rest = sum & ((Wide(1) << kUnitBits) - 1);
    const Wide half = Wide(1) << (kUnitBits - 1);
    return int32_t(whole + ((rest > half) | ((rest == half) & (whole & 1))));
  }
  static bool Below(Value S, int e) { return S < Value(ShiftedLeft(1, e + kUnitBits)); }
};

}  // namespace detail

// The sums of a span coordinate range by range, however many ranges they cross and wherever
// they start (a = 0 included): within a range [2^E, 2^(E+1)) every addition adds the same
// amount from the second sum in it on, so a sum there is the range's second sum plus a multiple
// of that amount; the sum that enters the next range is formed by the one addition that makes
// it. For 0 <= a < 2^24, d != 0, |d| < 2^24, 1 <= n <= 1024, and steps k whose exact values
// stay at or above 1/2 (the halfway steps'), asked for in increasing order. Sums holds and adds
// the values (detail::TExtendedSums, detail::TIntegerSums): the same bits either way.
template <class Sums>
class TRangeSumsIn {
 public:
  TRangeSumsIn(int32_t a, int32_t d, int32_t n) : FA(a), FD(d), FN(n), FC(Sums::Quotient(d, n)) {
    // 0 + c is c itself.
    if (a == 0)
      Enter(1, FC);
    else
      Enter(0, Sums::Of(a));
  }

  // Round of the k-th sum, for k at least the step asked before (k >= 1 where a = 0).
  int32_t RoundedAt(int32_t k) {
    while (k >= FEnd) {
      // The sum that leaves the range, by the addition itself.
      Enter(FEnd, Sums::Added(At(FEnd - 1), FC));
    }
    return Sums::Rounded(At(k));
  }

 private:
  using Value = typename Sums::Value;

  // The exact value a + k * d / n is X / n with X = a * n + k * d.
  int64_t ScaledAt(int32_t k) const { return int64_t{FA} * FN + int64_t{k} * FD; }

  // The sum at step k of the current range: the first one as entered, the others from the
  // second by whole amounts.
  Value At(int32_t k) const {
    return k == FFrom ? FFirst : Sums::Stepped(FSecond, k - FFrom - 1, FAmount);
  }

  // The range of the sum S at step k. A sum lies within 2^-30 of its exact value, and an exact
  // value that is not itself a power of two lies farther than that from every power of two the
  // sums meet: the sum's range is its exact value's, except on a power of two, where the sum may
  // lie just below it.
  void Enter(int32_t k, Value S) {
    const int64_t x = ScaledAt(k);
    const int bitsOfX = std::bit_width(uint64_t(x)), bitsOfN = std::bit_width(uint32_t(FN));
    int e = bitsOfX - bitsOfN - ((uint64_t(x) << bitsOfN) < (uint64_t(FN) << bitsOfX));
    const bool onPower = e >= 0 ? x == (int64_t{FN} << e) : (x << -e) == FN;
    if (onPower && Sums::Below(S, e))
      --e;
    FFrom = k;
    FFirst = S;
    FEnd = EndOfRange(k, e);
    if (FEnd > k + 1) {
      FSecond = Sums::Added(S, FC);
      // The amount each addition adds from the second sum on: where c lies exactly halfway on
      // the grid, the second sum is an even point and the amount the one that keeps it even.
      FAmount = Sums::Added(FSecond, FC) - FSecond;
    }
  }

  // The first step after k whose exact value is not certainly inside [2^e, 2^(e+1)): outside
  // it, or on its edge. Values are scaled by 2^kScale so that ranges below 1 have integer edges.
  int32_t EndOfRange(int32_t k, int e) const {
    const int64_t x = ScaledAt(0) << kScale, d = int64_t{FD} << kScale;
    int64_t steps;
    if (FD > 0) {
      // a * n + k' * d >= n * 2^(e+1)
      const int64_t edge = int64_t{FN} << (e + 1 + kScale);
      steps = (edge - x + d - 1) / d;
    } else {
      // a * n + k' * d <= n * 2^e
      const int64_t edge = int64_t{FN} << (e + kScale);
      steps = (x - edge - d - 1) / -d;
    }
    return steps > k ? int32_t(steps) : k + 1;
  }

  static constexpr int kScale = 12;

  int32_t FA, FD, FN;
  Value FC;
  int32_t FFrom = 0, FEnd = 0;
  Value FFirst = 0, FSecond = 0, FAmount = 0;
};

// The build's choice: the x87's own operations where it has them, the integers with the
// software type.
#if CUBE_SOFT_EXTENDED
using TRangeSums = TRangeSumsIn<detail::TIntegerSums>;
#else
using TRangeSums = TRangeSumsIn<detail::TExtendedSums>;
#endif

}  // namespace cube
