// The integer machinery behind the frame surface's textured walk, each piece against the
// extended arithmetic it stands in for: fixed-point nearest integers and the halfway steps.
#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cstring>
#include <memory>
#include <numeric>
#include <random>
#include <tuple>
#include <vector>

#include "core/exact/HalfwayRounding.h"
#include "core/exact/HalfwaySteps.h"
#include "core/exact/NearestWalk.h"
#include "core/exact/RangeSums.h"
#include "core/exact/SmallDivisors.h"
#include "core/exact/TexelWords.h"
#include "number/ExtendedReal.h"
#include "support/TexelImage.h"

using namespace cube;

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

// The one-multiplication quotient, at both ends of its range for every divisor, where a too
// small reciprocal would first go wrong, and in between.
TEST(NearestWalk, SmallQuotientIsTheFloorQuotientBelowTwoToThe24) {
  std::mt19937 rng(3);
  std::uniform_int_distribution<uint32_t> anywhere(0, (1u << 24) - 1);
  for (int32_t m = 1; m <= TNearestWalk::kMaxDenominator; ++m) {
    const uint32_t um = uint32_t(m), top = 1u << 24;
    std::vector<uint32_t> xs;
    for (uint32_t i = 0; i < 3 * um; ++i) {
      xs.push_back(i);
      xs.push_back(top - 1 - i);
    }
    for (int i = 0; i < 200; ++i)
      xs.push_back(anywhere(rng));
    for (uint32_t x : xs) {
      ASSERT_EQ(SmallQuotientOf(x, m), x / um) << x << " / " << m;
      ASSERT_EQ(SmallRemainderOf(x, m), x % um) << x << " % " << m;
    }
  }
}

TEST(HalfwaySteps, ListsExactlyTheHalfwayStepsOfASpan) {
  // The small-gcd table behind it, entry by entry.
  for (uint32_t m = 1; m < detail::SmallOddGcds::kLimit; m += 2)
    for (uint32_t r = 0; r < m; ++r)
      ASSERT_EQ(detail::kOddGcds.Of(m, r), std::gcd(m, r)) << m << " " << r;
  std::vector<int32_t> differences;
  for (int32_t d = -260; d <= 260; ++d)
    differences.push_back(d);
  for (int32_t d : {(1 << 24) - 1, (1 << 24) - 2, -(1 << 24) + 1, 3 * 5 * 7 * 11 * 13 * 64})
    differences.push_back(d);
  for (int32_t n = 1; n <= 200; ++n)
    for (int32_t d : differences) {
      const THalfwaySteps steps = HalfwayStepsOf(d, n);
      int32_t listedCount = 0;
      for (int32_t k = 0; k <= n; ++k) {
        const bool listed =
            steps.Period != 0 && k >= steps.First && (k - steps.First) % steps.Period == 0;
        ASSERT_EQ(listed, ExactlyHalfway(0, d, n, k)) << d << "/" << n << " k " << k;
        listedCount += listed;
      }
      ASSERT_EQ(steps.Count, listedCount) << d << "/" << n;
      ASSERT_EQ(HasHalfwaySteps(d, n), listedCount > 0) << d << "/" << n;
      if (steps.ExactSums) {
        // Every extended sum is exact, so at a halfway step it is the halfway value itself.
        const Extended increment = Extended(d) / Extended(n);
        for (int32_t k = steps.First; k <= n; k += steps.Period)
          ASSERT_EQ(2 * Looped(0, increment, k), Extended(2 * UpperNearest(0, d, n, k) - 1))
              << d << "/" << n << " k " << k;
      }
    }
}

// d / n is a short binary fraction: the sums are then exact.
bool ShortBinaryFraction(int32_t d, int32_t n) {
  const int32_t g = std::gcd(d < 0 ? -d : d, n);
  return std::has_single_bit(static_cast<uint32_t>(n / g));
}

// In one exponent range every exactly halfway value of the additions rounds the same way, the
// way the integer test says; its shortcut agrees with the extended operations, including where
// rounding the increment to 64 bits lands it halfway on the sum's grid.
TEST(RangeSums, OneRangeRoundsEveryHalfwayValueAlike) {
  std::mt19937 rng(5);
  int ranges = 0, below = 0, halfways = 0;
  for (int trial = 0; trial < 40000; ++trial) {
    const int32_t n = std::uniform_int_distribution<int32_t>(1, 1024)(rng);
    const int32_t a = std::uniform_int_distribution<int32_t>(1, trial % 2 ? 300 : 1 << 20)(rng);
    const int32_t d = std::uniform_int_distribution<int32_t>(-std::min(a, 600), 600)(rng);
    const int32_t last = std::uniform_int_distribution<int32_t>(1, n)(rng);
    if (d == 0 || ShortBinaryFraction(d, n) || !KeepsToRange(a, d, n, last))
      continue;
    ++ranges;
    const int32_t runsBelow = RunsBelow(a, d, n);
    ASSERT_EQ(runsBelow, detail::RunsBelowByAddition(a, d, n)) << a << d << n;
    ASSERT_EQ(runsBelow, int32_t(detail::RunsBelowByExtended(a, d, n))) << a << d << n;
    below += runsBelow;
    Extended sum = a;
    const Extended c = Extended(d) / Extended(n);
    for (int32_t k = 1; k <= last; ++k) {
      sum = sum + c;
      if (!ExactlyHalfway(a, d, n, k))
        continue;
      ++halfways;
      ASSERT_EQ(Round(sum), UpperNearest(a, d, n, k) - runsBelow)
          << a << " + " << k << " * " << d << "/" << n;
    }
  }
  EXPECT_GT(ranges, 10000);
  EXPECT_GT(below, ranges / 4);
  EXPECT_LT(below, ranges * 3 / 4);
  EXPECT_GT(halfways, 5000);
  // The increment's 64-bit rounding lands exactly halfway between two grid points of the
  // range: the remainder alone would call these the other way.
  for (const auto& [a, d, n] : {std::tuple{129, 148, 35}, std::tuple{1, 2, 3},
                                std::tuple{7, -7, 23}, std::tuple{12, -11, 79}}) {
    ASSERT_TRUE(KeepsToRange(a, d, n, 1));
    EXPECT_EQ(RunsBelow(a, d, n), detail::RunsBelowByAddition(a, d, n)) << a << d << n;
    EXPECT_EQ(RunsBelow(a, d, n), int32_t(detail::RunsBelowByExtended(a, d, n))) << a << d << n;
  }
  // Leaving the range, or reaching its lower edge, is not keeping to it.
  EXPECT_FALSE(KeepsToRange(127, 1, 2, 2));
  EXPECT_FALSE(KeepsToRange(130, -4, 2, 1));
  EXPECT_TRUE(KeepsToRange(130, -3, 2, 1));
}

// The sums range by range round as the additions do at every step they are asked for, in
// increasing order: from 0 and from integers, upward and downward, across one range or many,
// with exact values landing on the powers of two between ranges and increments lying exactly
// halfway on a range's grid. Held in extended and held in integers alike.
template <class Sums>
void ExpectRangeSumsRoundAsTheAdditionsDo() {
  struct Case {
    int32_t a, d, n;
  };
  std::vector<Case> cases = {
      {120, 16, 2},   // 128 exactly at step 1
      {33, -4, 88},   // 32 exactly at step 22
      {100, 100, 1},  // a range a step
      {0, 1, 1024},   // from 0 through ten ranges
      {0, 255, 254},  // from just above 1
      {200, -199, 1000},
      {5, 21, 10},  // the increment halfway on the second range's grid
      {8, 47, 10},
      {6, 19, 18},
      {(1 << 24) - 1, -(1 << 24) + 1, 1024},
      {1, (1 << 24) - 2, 1023},
  };
  std::mt19937 rng(9);
  for (int trial = 0; trial < 20000; ++trial) {
    const int32_t n = std::uniform_int_distribution<int32_t>(1, 1024)(rng);
    const int32_t top = trial % 3 == 0 ? 300 : trial % 3 == 1 ? 4096 : (1 << 24) - 1;
    const int32_t a = trial % 5 == 0 ? 0 : std::uniform_int_distribution<int32_t>(0, top)(rng);
    const int32_t d = std::uniform_int_distribution<int32_t>(-a, top - a)(rng);
    if (d != 0)
      cases.push_back({a, d, n});
  }
  int64_t checked = 0;
  for (size_t i = 0; i < cases.size(); ++i) {
    const auto [a, d, n] = cases[i];
    // Every step for the listed cases, every few for the others, as far as the exact value stays
    // at or above 1/2.
    const int32_t every = i < 11 ? 1 : 1 + int32_t(i % 13);
    TRangeSumsIn<Sums> sums(a, d, n);
    Extended sum = a;
    const Extended c = Extended(d) / Extended(n);
    for (int32_t k = 1; k <= n && 2 * (int64_t{a} * n + int64_t{k} * d) >= n; ++k) {
      sum = sum + c;
      if (k % every != 0)
        continue;
      ASSERT_EQ(sums.RoundedAt(k), Round(sum)) << a << " + " << k << " * " << d << "/" << n;
      ++checked;
    }
  }
  EXPECT_GT(checked, 1000000);
}

TEST(RangeSums, RoundAsTheAdditionsDoAcrossEveryRange) {
  ExpectRangeSumsRoundAsTheAdditionsDo<detail::TExtendedSums>();
}

TEST(RangeSums, HeldInIntegersRoundAsTheAdditionsDo) {
  // The increment in integers is the extended quotient's significand in its place, also where
  // the quotient rounds up to a power of two.
  std::mt19937 rng(17);
  std::vector<std::pair<int32_t, int32_t>> quotients = {
      {1023, 1024}, {-1, 1024}, {1, 1}, {(1 << 24) - 1, 1}, {-(1 << 24) + 1, 3}};
  for (int trial = 0; trial < 100000; ++trial)
    quotients.push_back({std::uniform_int_distribution<int32_t>(-(1 << 24) + 1, (1 << 24) - 1)(rng),
                         std::uniform_int_distribution<int32_t>(1, 1024)(rng)});
  for (const auto& [d, n] : quotients) {
    if (d == 0)
      continue;
    const SoftExtended c = SoftOf(Extended(d) / Extended(n));
    const __int128 magnitude = __int128(c.Significand()) << (c.BiasedExponent() - 16383 + 13);
    ASSERT_TRUE(detail::TIntegerSums::Quotient(d, n) == (c.Negative() ? -magnitude : magnitude))
        << d << "/" << n;
  }
  ExpectRangeSumsRoundAsTheAdditionsDo<detail::TIntegerSums>();
}

// Each way of rounding a coordinate's halfway steps gives, at every one of them, the integer
// the additions round to; every way occurs.
TEST(HalfwayRounding, EachWayRoundsTheHalfwayStepsAsTheAdditionsDo) {
  std::mt19937 rng(31);
  int ways[4] = {};
  for (int trial = 0; trial < 60000; ++trial) {
    const int32_t n = std::uniform_int_distribution<int32_t>(2, 1024)(rng);
    const int32_t top = trial % 2 ? 255 : 1 << 20;
    const int32_t a = trial % 7 == 0 ? 0 : std::uniform_int_distribution<int32_t>(0, top)(rng);
    const int32_t d = std::uniform_int_distribution<int32_t>(-a, top - a)(rng);
    const THalfwaySteps steps = HalfwayStepsOf(d, n);
    if (steps.Count == 0)
      continue;
    const THalfwayRounding way = HalfwayRoundingOf(a, d, n, steps);
    ++ways[int(way)];
    TRangeSums sums(a, d, n);
    Extended sum = a;
    const Extended c = Extended(d) / Extended(n);
    int32_t done = 0;
    for (int32_t k = steps.First; k <= n; k += steps.Period) {
      for (; done < k; ++done)
        sum = sum + c;
      const int32_t upper = UpperNearest(a, d, n, k);
      const int32_t settled = way == THalfwayRounding::Even   ? upper & ~1
                              : way == THalfwayRounding::Up   ? upper
                              : way == THalfwayRounding::Down ? upper - 1
                                                              : sums.RoundedAt(k);
      ASSERT_EQ(settled, Round(sum))
          << "way " << int(way) << ": " << a << " + " << k << " * " << d << "/" << n;
    }
  }
  for (int way = 0; way < 4; ++way)
    EXPECT_GT(ways[way], 1000) << "way " << way;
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
      ASSERT_NE(words.Words(), nullptr);
      ASSERT_GE(int64_t{1} << words.RowShift(), width);
      for (int32_t v = 0; v < image.Height; ++v)
        for (int32_t u = 0; u < width; ++u)
          ASSERT_EQ(words.Words()[(size_t(v) << words.RowShift()) + size_t(u)],
                    TexelWordOf(uint32_t(u), uint32_t(v)))
              << width << " " << u << "," << v;
      image.Is24Bit = false;
      words.Assign(image);
      EXPECT_EQ(words.Words(), nullptr);
    }
  TTextureImage huge;
  huge.Width = 8193;  // rows padded to 16384 words: 16384 x 4097 words is beyond the copy's limit
  huge.Height = 4097;
  huge.Is24Bit = true;
  const uint8_t byte = 0;
  huge.ScanLine0 = &byte;  // never read: the copy is refused before
  TTexelWords words;
  words.Assign(huge);
  EXPECT_EQ(words.Words(), nullptr);
}

// Rows of every length around the conversion's rounds of sixteen texels, starting at every odd
// byte of a 16-byte load, against the one texel conversion (on a processor with SSSE3, the
// shuffled rounds). Each row lies at the very end of its own allocation, so that reading one
// byte past it fails under the address sanitizer.
TEST(TexelWords, RowsOfEveryLengthGiveEachTexelAsAWord) {
  std::mt19937 rng(2024);
  for (const size_t offset : {1, 3, 5, 7, 9, 11, 13, 15})
    for (int32_t count = 0; count <= 70; ++count) {
      const size_t bytes = 3 * size_t(count);
      const auto texels = std::make_unique<uint8_t[]>(offset + bytes);
      uint8_t* row = texels.get() + offset;
      for (size_t i = 0; i < bytes; ++i)
        row[i] = uint8_t(rng());
      std::vector<uint32_t> words(size_t(count) + 1, 0xDEADBEEF);
      TexelRowToWords(row, words.data(), count);
      for (int32_t u = 0; u < count; ++u)
        ASSERT_EQ(words[size_t(u)], TexelWord(row, uint32_t(u)))
            << "texel " << u << " of " << count << " at offset " << offset;
      EXPECT_EQ(words[size_t(count)], 0xDEADBEEF) << "a word past the row was written";
    }
}

}  // namespace
