// The steps k = 0 .. n at which a + k * d / n lies exactly halfway between two integers.
//
// With g = gcd(d, n) and p = n / g, the value's fraction moves in steps of 1/p, and d / g is
// prime to p. Halfway means a fraction of 1/2, so p must be even, which is exactly when n holds
// more factors of two than d; d / g is then odd, and the halfway steps are exactly
// k = p/2, 3p/2, 5p/2, ... The first one is found by walking to it.
#pragma once

#include <bit>
#include <cstdint>

#include "core/NearestWalk.h"

struct THalfwaySteps {
  int32_t First = 0;
  int32_t Period = 0;  // 0: no step is halfway
  // The period is a power of two: d / n is then a short binary fraction, every extended sum
  // a + k * dU is exact, and a halfway value rounds to the even integer.
  bool ExactSums = false;
};

// For 0 < n <= TNearestWalk::kMaxDenominator; Walk is a + k * d / n from k = 0.
inline THalfwaySteps HalfwayStepsOf(int32_t d, int32_t n, TNearestWalk Walk) {
  if (d == 0 || std::countr_zero(uint32_t(n)) <= std::countr_zero(uint32_t(d)))
    return {};
  // The first halfway step is p/2 <= n/2.
  int32_t k = 0;
  do {
    Walk.Advance();
    ++k;
  } while (!Walk.Halfway());
  THalfwaySteps steps;
  steps.First = k;
  steps.Period = 2 * k;
  steps.ExactSums = (steps.Period & (steps.Period - 1)) == 0;
  return steps;
}
