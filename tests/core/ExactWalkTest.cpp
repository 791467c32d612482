// The integer machinery behind the frame surface's textured walk, each piece against the
// extended arithmetic it stands in for: fixed-point nearest integers and the halfway steps.
#include <gtest/gtest.h>

#include <cstring>
#include <random>

#include "core/ExtendedReal.h"
#include "core/HalfwaySteps.h"
#include "core/NearestWalk.h"

namespace {

// The remainder of (2a + 1)m + 2kd over 2m, that is of a + k * d / m + 1/2 in units of 1 / (2m):
// zero exactly when a + k * d / m lies halfway between two integers.
int64_t DoubledRemainder(int32_t a, int32_t d, int32_t m, int32_t k) {
  const int64_t numerator = (2 * int64_t{a} + 1) * m + 2 * int64_t{k} * d;
  const int64_t r = numerator % (2 * int64_t{m});
  return r < 0 ? r + 2 * int64_t{m} : r;
}

bool ExactlyHalfway(int32_t a, int32_t d, int32_t m, int32_t k) {
  return DoubledRemainder(a, d, m, k) == 0;
}

// floor(a + k * d / m + 1/2): the nearest integer, the upper one exactly halfway.
int32_t UpperNearest(int32_t a, int32_t d, int32_t m, int32_t k) {
  const int64_t numerator = (2 * int64_t{a} + 1) * m + 2 * int64_t{k} * d;
  const int64_t denominator = 2 * int64_t{m};
  return int32_t(numerator / denominator - (numerator % denominator < 0));
}

Extended Looped(Extended x, Extended c, int32_t count) {
  for (int32_t i = 0; i < count; ++i)
    x = x + c;
  return x;
}

TEST(NearestWalk, GivesTheExactNearestIntegerAndReportsHalfwaySteps) {
  std::mt19937 rng(7);
  const int32_t magnitudes[] = {3, 400, 70000, 1 << 24};
  for (int trial = 0; trial < 4000; ++trial) {
    const int32_t range = magnitudes[trial % 4];
    const int32_t m = std::uniform_int_distribution<int32_t>(1, TNearestWalk::kMaxDenominator)(rng);
    const int32_t a = std::uniform_int_distribution<int32_t>(-range, range)(rng);
    const int32_t d = std::uniform_int_distribution<int32_t>(-range, range)(rng);
    TNearestWalk walk(a, d, m);
    for (int32_t k = 0; k <= m; ++k) {
      ASSERT_EQ(walk.Nearest(), UpperNearest(a, d, m, k))
          << a << " " << d << "/" << m << " k " << k;
      ASSERT_EQ(walk.NearestAt(k), walk.Nearest());
      ASSERT_EQ(walk.Halfway(), ExactlyHalfway(a, d, m, k)) << a << " " << d << "/" << m;
      walk.Advance();
    }
  }
}

TEST(FixedStepUp, NeverBelowTheQuotientAndAtMostTwoUnitsAbove) {
  for (int32_t m = 1; m <= 1024; ++m)
    for (int32_t d :
         {0, 1, -1, 7, -7, 255, -256, 399, (1 << 24) - 1, -(1 << 24) + 1, (1 << 30) - 1})
      for (int bits : {19, 24, 32}) {
        const long double exact = (long double)d * (long double)(int64_t{1} << bits) / m;
        const int64_t step = FixedStepUp(d, m, bits);
        ASSERT_GE((long double)step, exact) << d << "/" << m;
        ASSERT_LE((long double)step, exact + 2) << d << "/" << m;
      }
}

TEST(HalfwaySteps, ListsExactlyTheHalfwayStepsOfASpan) {
  for (int32_t n = 1; n <= 200; ++n)
    for (int32_t d = -260; d <= 260; ++d) {
      const THalfwaySteps steps = HalfwayStepsOf(d, n);
      for (int32_t k = 0; k <= n; ++k) {
        const bool listed =
            steps.Period != 0 && k >= steps.First && (k - steps.First) % steps.Period == 0;
        ASSERT_EQ(listed, ExactlyHalfway(0, d, n, k)) << d << "/" << n << " k " << k;
      }
      if (steps.ExactSums) {
        // Every extended sum is exact, so at a halfway step it is the halfway value itself.
        const Extended increment = Extended(d) / Extended(n);
        for (int32_t k = steps.First; k <= n; k += steps.Period)
          ASSERT_EQ(2 * Looped(0, increment, k), Extended(2 * UpperNearest(0, d, n, k) - 1))
              << d << "/" << n << " k " << k;
      }
    }
}

}  // namespace
