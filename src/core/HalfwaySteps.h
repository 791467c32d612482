// The steps k = 0 .. n at which a + k * d / n lies exactly halfway between two integers.
//
// With g = gcd(d, n) and p = n / g, the value's fraction is (k * d / g mod p) / p, and d / g is
// prime to p. Halfway means a fraction of 1/2, so p must be even; d / g is then odd, and the
// steps are exactly k = p/2, 3p/2, 5p/2, ...
#pragma once

#include <bit>
#include <cstdint>
#include <numeric>

struct THalfwaySteps {
  int32_t First = 0;
  int32_t Period = 0;  // 0: no step is halfway
  // The period is a power of two: d / n is then a short binary fraction, every extended sum
  // a + k * dU is exact, and a halfway value rounds to the even integer.
  bool ExactSums = false;
};

// For n > 0.
inline THalfwaySteps HalfwayStepsOf(int32_t d, int32_t n) {
  // p is even exactly when n holds more factors of two than d: a cheap test that spares most
  // spans the gcd.
  if (d == 0 || std::countr_zero(uint32_t(n)) <= std::countr_zero(uint32_t(d)))
    return {};
  const int32_t p = n / std::gcd(d, n);
  if (p % 2 != 0)
    return {};
  THalfwaySteps steps;
  steps.First = p / 2;
  steps.Period = p;
  steps.ExactSums = (p & (p - 1)) == 0;
  return steps;
}
