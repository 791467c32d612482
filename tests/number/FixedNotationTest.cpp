// The software extended real in fixed notation: as the C library writes the same 80 bits.
#include <gtest/gtest.h>

#include <cfloat>
#include <charconv>
#include <string>

#include "number/FixedNotation.h"
#include "support/X87Bits.h"

using namespace cube;

TEST(FixedNotation, WritesTheWorkedValues) {
  const uint64_t j = uint64_t{1} << 63;
  struct Case {
    SoftExtended value;
    int decimals;
    const char* text;
  };
  const Case cases[] = {
      {SoftExtended(200), 2, "200.00"},
      {SoftExtended(0.125), 2, "0.12"},  // an exact half goes to even
      {SoftExtended(0.375), 2, "0.38"},
      {SoftExtended(2.5), 0, "2"},
      {SoftExtended(-3.5), 0, "-4"},
      {SoftExtended(-0.0), 2, "-0.00"},
      {SoftExtended(-0.001), 2, "-0.00"},
      {SoftExtended(uint64_t{1} << 63) * SoftExtended(128), 2, "1180591620717411303424.00"},
      {SoftExtended(1) / SoftExtended(3), 20, "0.33333333333333333334"},
      {SoftExtended::FromBits(0, 1), 3, "0.000"},
      {SoftExtended::Infinity(), 2, "inf"},
      {SoftExtended::Infinity(true), 2, "-inf"},
      {SoftExtended::DefaultNaN(), 2, "-nan"},
      {SoftExtended::FromBits(0x7FFF, j | (j >> 1)), 2, "nan"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(FixedNotation(c.value, c.decimals), c.text) << c.value;
  // The largest finite value has 4933 digits before the point.
  const std::string largest = FixedNotation(SoftExtended::FromBits(0x7FFE, ~uint64_t{0}), 1);
  EXPECT_EQ(largest.size(), 4933u + 2);
  EXPECT_EQ(largest.substr(0, 12), "118973149535");
}

#if defined(__x86_64__) && LDBL_MANT_DIG == 64

TEST(FixedNotation, WritesAsTheCLibraryWritesTheSameBits) {
  uint64_t state = 99;
  const auto next = [&state] {
    state = state * 6364136223846793005 + 1442695040888963407;
    return state ^ (state >> 29);
  };
  for (int i = 0; i < 10000; ++i) {
    // Any sign, exponents from the subnormals to overflow with most near 1, any significand.
    const uint64_t r = next();
    int biased;
    switch (r % 8) {
      case 0:
        biased = int(next() % 0x8000);
        break;
      default:
        biased = 16383 - 80 + int(next() % 160);
        break;
    }
    uint64_t significand = next();
    if (biased != 0)
      significand |= uint64_t{1} << 63;
    if (r % 7 == 0)  // short significands: exact ties at the last decimal
      significand &= ~uint64_t{0} << (next() % 64);
    const SoftExtended value =
        SoftExtended::FromBits(uint16_t(((r >> 8) & 0x8000) | biased), significand);
    const long double hardware = X87Of(value);
    const int decimals = int(next() % 8);
    char text[5200];
    const auto [end, error] =
        std::to_chars(text, text + sizeof text, hardware, std::chars_format::fixed, decimals);
    ASSERT_EQ(error, std::errc());
    ASSERT_EQ(FixedNotation(value, decimals), std::string(text, end)) << value << " " << decimals;
  }
}

#endif
