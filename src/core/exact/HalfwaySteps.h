// The steps k = 0 .. n at which a + k * d / n lies exactly halfway between two integers: with
// p = n / gcd(d, n), k = p/2, 3p/2, 5p/2, ... when p is even, and none when it is odd
// (docs/exact-walk.md, "Which steps are halfway"). Without branches on the numbers, so that a
// span's walk works them out alongside its other work.
#pragma once

#include <array>
#include <bit>
#include <cstdint>
#include <numeric>

#include "core/exact/NearestWalk.h"
#include "core/exact/SmallDivisors.h"

namespace cube {

struct THalfwaySteps {
  int32_t First = 0;
  int32_t Period = 0;  // 0: no step is halfway
  int32_t Count = 0;   // gcd(d, n): Count periods make up n
  // The period is a power of two: d / n is then a short binary fraction, every extended sum
  // a + k * dU is exact, and a halfway value rounds to the even integer.
  bool ExactSums = false;
};

namespace detail {

// gcd(m, r) for odd m below 256 and 0 <= r < m.
class SmallOddGcds {
 public:
  static constexpr uint32_t kLimit = 256;
  constexpr SmallOddGcds() {
    uint32_t at = 0;
    for (uint32_t m = 1; m < kLimit; m += 2) {
      FStart[m / 2] = uint16_t(at);
      for (uint32_t r = 0; r < m; ++r) {
        // m is odd, so factors of two in r do not count; the odd rest of r is below m, and its
        // gcd with m is gcd(rest, m mod rest), already in the table: a step or two per entry
        // keeps the compile-time work small.
        uint32_t rest = r;
        while (rest != 0 && rest % 2 == 0)
          rest /= 2;
        FGcd[at++] = uint8_t(rest == 0 ? m : rest == 1 ? 1 : Of(rest, m % rest));
      }
    }
  }
  constexpr uint32_t Of(uint32_t m, uint32_t r) const { return FGcd[FStart[m / 2] + r]; }

 private:
  std::array<uint16_t, kLimit / 2> FStart{};
  std::array<uint8_t, (kLimit / 2) * (kLimit / 2)> FGcd{};
};

// Built by the compiler: no work at start-up, and no check at a lookup that it has been done.
inline constexpr SmallOddGcds kOddGcds;

}  // namespace detail

// Whether any step is halfway: n holds more factors of two than d (d = 0 counts 32 and is never
// halfway; a negative d has the factors of its magnitude). No branch: a span's walk asks it.
inline bool HasHalfwaySteps(int32_t d, int32_t n) {
  return std::countr_zero(uint32_t(n)) > std::countr_zero(uint32_t(d));
}

// For 0 < n <= TNearestWalk::kMaxDenominator and |d| < 2^24. Branch-free form of:
//
//   if (!HasHalfwaySteps(d, n)) return {};
//   g = gcd(|d|, n); p = n / g;
//   return {.First = p / 2, .Period = p, .Count = g, .ExactSums = p is a power of two};
inline THalfwaySteps HalfwayStepsOf(int32_t d, int32_t n) {
  using detail::kOddGcds;
  using detail::SmallOddGcds;
  const uint32_t un = uint32_t(n), ud = d < 0 ? 0u - uint32_t(d) : uint32_t(d);
  // d and |d| end in the same zeros (32 for d = 0).
  const int twosOfN = std::countr_zero(un), twosOfD = std::countr_zero(uint32_t(d));
  const bool halfway = HasHalfwaySteps(d, n);
  // gcd(d, n) = 2^twosOfD * gcd(odd part of d mod odd part of n, odd part of n).
  const uint32_t oddN = un >> twosOfN, oddD = halfway ? ud >> twosOfD : 0;
  const uint32_t r = SmallRemainderOf(oddD, int32_t(oddN));
  const uint32_t oddGcd = oddN < SmallOddGcds::kLimit ? kOddGcds.Of(oddN, r) : std::gcd(oddN, r);
  const uint32_t p = SmallQuotientOf(oddN, int32_t(oddGcd)) << (halfway ? twosOfN - twosOfD : 0);
  THalfwaySteps steps;
  steps.Period = halfway ? int32_t(p) : 0;
  steps.First = steps.Period / 2;
  // The halfway steps are p/2, 3p/2, ... up to n = gcd * p.
  steps.Count = halfway ? int32_t(oddGcd << twosOfD) : 0;
  steps.ExactSums = halfway && r == 0;  // p is a power of two when the odd part of n divides d
  return steps;
}

}  // namespace cube
