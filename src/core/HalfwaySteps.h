// The steps k = 0 .. n at which a + k * d / n lies exactly halfway between two integers.
//
// With g = gcd(d, n) and p = n / g, the value's fraction moves in steps of 1/p, and d / g is
// prime to p. Halfway means a fraction of 1/2, so p must be even, which is exactly when n holds
// more factors of two than d; d / g is then odd, and the halfway steps are exactly
// k = p/2, 3p/2, 5p/2, ...
#pragma once

#include <bit>
#include <cstdint>

struct THalfwaySteps {
  int32_t First = 0;
  int32_t Period = 0;  // 0: no step is halfway
  // The period is a power of two: d / n is then a short binary fraction, every extended sum
  // a + k * dU is exact, and a halfway value rounds to the even integer.
  bool ExactSums = false;
};

// For 0 < n.
inline THalfwaySteps HalfwayStepsOf(int32_t d, int32_t n) {
  const uint32_t un = uint32_t(n), ud = d < 0 ? 0u - uint32_t(d) : uint32_t(d);
  if (ud == 0 || std::countr_zero(un) <= std::countr_zero(ud))
    return {};
  // gcd(d, n) = gcd(d mod n, n), then Stein's binary algorithm on numbers below n.
  uint32_t a = un, b = ud % un;
  if (b != 0) {
    const int twos = std::countr_zero(a | b);
    a >>= std::countr_zero(a);
    do {
      b >>= std::countr_zero(b);
      // Branch-free exchange: which of the two is larger is anyone's guess.
      const uint32_t low = a < b ? a : b, high = a < b ? b : a;
      a = low;
      b = high - low;
    } while (b != 0);
    a <<= twos;
  }
  const int32_t p = n / int32_t(a);
  THalfwaySteps steps;
  steps.First = p / 2;
  steps.Period = p;
  steps.ExactSums = (p & (p - 1)) == 0;
  return steps;
}
