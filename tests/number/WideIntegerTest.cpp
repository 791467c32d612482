// The 128-bit products and shifts that WebAssembly forms from 64-bit halves, against the
// compiler's own operators on every build: edge values of every kind, then random ones.
#include <gtest/gtest.h>

#include <vector>

#include "number/WideInteger.h"
#include "support/SplitMix.h"

using namespace cube;

namespace {

using Wide = unsigned __int128;

// Values with carries and borrows at every half: all ones, single bits, the halves' edges.
std::vector<uint64_t> EdgeWords() {
  std::vector<uint64_t> words = {0,
                                 1,
                                 2,
                                 3,
                                 0xFFFFFFFF,
                                 0x100000000,
                                 0x1FFFFFFFF,
                                 0x7FFFFFFFFFFFFFFF,
                                 0x8000000000000000,
                                 0xFFFFFFFF00000000,
                                 0x00000000FFFFFFFF,
                                 UINT64_MAX,
                                 UINT64_MAX - 1};
  for (int bit = 0; bit < 64; bit += 7)
    words.push_back(uint64_t{1} << bit);
  return words;
}

Wide Compose(uint64_t High, uint64_t Low) {
  return Wide(High) << 64 | Low;
}

void ExpectAllForms(uint64_t A, uint64_t B, uint64_t C) {
  const Wide value = Compose(A, B);
  EXPECT_TRUE(detail::ProductByHalves(A, B).Value() == Wide(A) * B) << A << " * " << B;
  EXPECT_EQ(detail::ProductByHalves(A, B).High, uint64_t((Wide(A) * B) >> 64));
  EXPECT_TRUE(detail::TimesByHalves(value, C).Value() == value * C) << A << ":" << B << " * " << C;
  for (int s = 0; s < 128; ++s) {
    EXPECT_TRUE(detail::ShiftedLeftByHalves(value, s).Value() == value << s) << "<< " << s;
    EXPECT_TRUE(detail::ShiftedRightByHalves(value, s).Value() == value >> s) << ">> " << s;
  }
  // The forms the build uses are the same bits.
  EXPECT_TRUE(WideProduct(A, B) == Wide(A) * B);
  EXPECT_EQ(HighProduct(A, B), uint64_t((Wide(A) * B) >> 64));
  EXPECT_TRUE(WideTimes(value, C) == value * C);
  EXPECT_TRUE(ShiftedLeft(value, int(C % 128)) == value << (C % 128));
  EXPECT_TRUE(ShiftedRight(value, int(C % 128)) == value >> (C % 128));
}

}  // namespace

TEST(WideInteger, FromHalvesAsTheBuiltInOperatorsOnEdgeValues) {
  const std::vector<uint64_t> words = EdgeWords();
  for (uint64_t a : words)
    for (uint64_t b : words)
      ExpectAllForms(a, b, a ^ (b >> 3));
}

TEST(WideInteger, FromHalvesAsTheBuiltInOperatorsOnRandomValues) {
  TSplitMix random(0x5EED128);
  for (int i = 0; i < 20000; ++i) {
    // Short values too: the products the walk forms have small factors.
    const uint64_t a = random() >> random.Below(64), b = random() >> random.Below(64);
    ExpectAllForms(a, b, random() >> random.Below(64));
  }
}
