// The integer machinery behind the frame surface's textured walk, each piece against the
// extended arithmetic it stands in for: fixed-point nearest integers and the halfway steps.
#include <gtest/gtest.h>

#include <cstring>
#include <numeric>
#include <random>

#include "core/ExtendedReal.h"
#include "core/HalfwaySteps.h"
#include "core/NearestWalk.h"
#include "core/SteadySum.h"
#include "core/TexelWords.h"
#include "support/TexelImage.h"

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
  // The small-gcd table behind it, entry by entry.
  for (uint32_t m = 1; m < halfway_detail::SmallOddGcds::kLimit; m += 2)
    for (uint32_t r = 0; r < m; ++r)
      ASSERT_EQ(halfway_detail::kOddGcds.Of(m, r), std::gcd(m, r)) << m << " " << r;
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

bool SameBits(Extended x, Extended y) {
  return std::memcmp(&x, &y, 10) == 0;
}

// Where the closed form claims to hold, it gives the very bits of the additions; and it claims
// so for most span-like sums that keep to one exponent range. Increments one bit below the sum's
// last bit round halfway, to the even neighbour.
TEST(SteadySum, IsTheRepeatedAdditionWhereItHolds) {
  std::mt19937 rng(5);
  int valid = 0;
  for (int trial = 0; trial < 20000; ++trial) {
    const int32_t n = std::uniform_int_distribution<int32_t>(1, 1024)(rng);
    const int32_t d = std::uniform_int_distribution<int32_t>(-300, 300)(rng);
    const int32_t a = std::uniform_int_distribution<int32_t>(1, 300)(rng);
    const int32_t last = std::uniform_int_distribution<int32_t>(1, n)(rng);
    const Extended c = Extended(d) / Extended(n);
    const TSteadySum steady(a, c, last);
    if (!steady.Valid())
      continue;
    ++valid;
    for (int32_t k : {1, last / 2 + 1, last})
      ASSERT_TRUE(SameBits(steady.SumAfter(k), Looped(a, c, k))) << a << " + " << d << "/" << n;
  }
  EXPECT_GT(valid, 5000);
  const Extended ulpOfOne = 1.0L / 9223372036854775808.0L;  // 2^-63
  // (sum, increment): 1 lies on the grid of 2^-63, 3 on that of 2^-62.
  const std::pair<int32_t, Extended> halfways[] = {{1, 0.25L + ulpOfOne / 2},
                                                   {1, 0.125L + 1.5L * ulpOfOne},
                                                   {3, 0.25L + ulpOfOne},
                                                   {3, -(0.25L + ulpOfOne)}};
  for (const auto& [a, c] : halfways) {
    const TSteadySum steady(a, c, 3);
    ASSERT_TRUE(steady.Valid()) << a;
    for (int32_t k = 1; k <= 3; ++k)
      EXPECT_TRUE(SameBits(steady.SumAfter(k), Looped(a, c, k))) << a << " " << k;
  }
  // Sums leaving the range are refused.
  EXPECT_FALSE(TSteadySum(127, 0.5L, 2).Valid());
  EXPECT_FALSE(TSteadySum(128, -0.5L, 1).Valid());
  EXPECT_FALSE(TSteadySum(0, 0.5L, 1).Valid());
}

// The word copy holds every texel at (v << shift) + u, whichever way the rows are stored; an
// image that is not 24-bit, or whose copy would be too large, gets none.
TEST(TexelWords, CopiesEveryTexelAsAPixelWord) {
  for (const bool bottomUp : {true, false})
    for (const int32_t width : {1, 5, 64, 161}) {
      TexelImage texels(width, 7, bottomUp);
      TTextureImage image = texels.View();
      TTexelWords words;
      words.Assign(image);
      words.AttachTo(image);
      ASSERT_NE(image.Words, nullptr);
      ASSERT_GE(int64_t{1} << image.WordsRowShift, width);
      for (int32_t v = 0; v < image.Height; ++v)
        for (int32_t u = 0; u < width; ++u)
          ASSERT_EQ(image.Words[(size_t(v) << image.WordsRowShift) + size_t(u)],
                    TexelWordOf(uint32_t(u), uint32_t(v)))
              << width << " " << u << "," << v;
      image.Is24Bit = false;
      words.Assign(image);
      words.AttachTo(image);
      EXPECT_EQ(image.Words, nullptr);
    }
  TTextureImage huge;
  huge.Width = 4097;  // rows padded to 8192 words: 8192 x 4096 words is beyond the copy's limit
  huge.Height = 4096;
  huge.Is24Bit = true;
  const uint8_t byte = 0;
  huge.ScanLine0 = &byte;  // never read: the copy is refused before
  TTexelWords words;
  words.Assign(huge);
  words.AttachTo(huge);
  EXPECT_EQ(huge.Words, nullptr);
}

}  // namespace
