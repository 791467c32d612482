// Decimal constants read into the software extended real: the nearest value, ties to even, as
// the C library reads a long double on x86-64, and at compile time.
#include <gtest/gtest.h>

#include <cfloat>
#include <cstdlib>
#include <string>
#include <vector>

#include "number/ExtendedLiteral.h"
#include "support/SplitMix.h"
#include "support/X87Bits.h"

using namespace cube;

namespace {

// The renderer's constants, read at compile time; the bits are those of the long double
// literals on x86-64.
static_assert(SameBits(6.2831852_ext, SoftExtended::FromBits(0x4001, 0xC90FDA6896C24EC5)));
static_assert(SameBits(1e-100_ext, SoftExtended::FromBits(0x3EB2, 0xDFF9772470297EBD)));
static_assert(SameBits(0.5_ext, SoftExtended(0.5)) && SameBits(360_ext, SoftExtended(360)));

using TRandom = TSplitMix;

}  // namespace

TEST(ExtendedLiteral, RefusesWhatIsNotADecimalNumber) {
  for (const char* text : {"", ".", "e5", "1e", "1e+", "1.2.3", "0x10", "1f", "-1", "1 ", "nan"})
    EXPECT_FALSE(ExtendedFromDecimal(text).has_value()) << text;
  EXPECT_FALSE(ExtendedFromDecimal(std::string(101, '7')).has_value());  // too many digits
  EXPECT_TRUE(ExtendedFromDecimal(std::string(100, '7')).has_value());
}

TEST(ExtendedLiteral, ReadsEdgesOfTheRange) {
  struct Case {
    const char* text;
    SoftExtended value;
  };
  const Case cases[] = {
      {"0", SoftExtended()},
      {"000.000e99999", SoftExtended()},
      {"1'000", SoftExtended(1000)},
      {"18446744073709551617", SoftExtended(uint64_t{1} << 63) * SoftExtended(2)},    // a tie: even
      {"18446744073709551619", SoftExtended::FromBits(0x403F, 0x8000000000000002)},   // odd: up
      {"1.18973149535723176502e4932", SoftExtended::FromBits(0x7FFE, ~uint64_t{0})},  // largest
      {"1.18973149535723176509e4932", SoftExtended::Infinity()},
      {"3.64519953188247460253e-4951", SoftExtended::FromBits(0, 1)},  // smallest subnormal
      {"1.82259976594123730126e-4951", SoftExtended()},                // just below its half
      {"1.82259976594123730127e-4951", SoftExtended::FromBits(0, 1)},  // just above
      // (2^64 + 1) * 2^262, a tie, to the even; and a tenth above it, beyond the last of the
      // digits the division keeps.
      {"136703170298938245280692082906039571841681632471381803379219941919223058548486280577976013"
       "860896768",
       SoftExtended::FromBits(0x4145, 0x8000000000000000)},
      {"136703170298938245280692082906039571841681632471381803379219941919223058548486280577976013"
       "860896768.1",
       SoftExtended::FromBits(0x4145, 0x8000000000000001)},
      {"1e-5000", SoftExtended()},
      {"1e5000", SoftExtended::Infinity()},
  };
  for (const Case& c : cases) {
    const auto value = ExtendedFromDecimal(c.text);
    ASSERT_TRUE(value.has_value()) << c.text;
    EXPECT_TRUE(SameBits(*value, c.value)) << c.text << ": " << *value << " instead of " << c.value;
  }
}

#if defined(__x86_64__) && LDBL_MANT_DIG == 64

namespace {

// The decimal digits of value * 5^n.
std::string DigitsTimesPowerOfFive(uint64_t high, uint64_t low, int n) {
  std::vector<uint32_t> chunks;  // base 10^9, least significant first
  // high * 2^64 + low, then times 5 n times.
  const auto multiplyAdd = [&](uint32_t factor, uint32_t addend) {
    uint64_t carry = addend;
    for (uint32_t& c : chunks) {
      const uint64_t v = uint64_t{c} * factor + carry;
      c = uint32_t(v % 1000000000);
      carry = v / 1000000000;
    }
    while (carry != 0) {
      chunks.push_back(uint32_t(carry % 1000000000));
      carry /= 1000000000;
    }
  };
  for (int bit = 127; bit >= 0; --bit)
    multiplyAdd(2, uint32_t(((bit >= 64 ? high >> (bit - 64) : low >> bit)) & 1));
  for (int k = 0; k < n; ++k)
    multiplyAdd(5, 0);
  std::string text = chunks.empty() ? "0" : std::to_string(chunks.back());
  for (size_t i = chunks.size() - 1; i-- > 0;) {
    const std::string part = std::to_string(chunks[i]);
    text += std::string(9 - part.size(), '0') + part;
  }
  return text;
}

}  // namespace

// Random decimals of every length and magnitude, and exact ties between neighbours, against
// the C library's reading.
TEST(ExtendedLiteral, ReadsAsTheCLibraryReadsALongDouble) {
  TRandom rng(21);
  const auto check = [](const std::string& text) {
    const SoftExtended expected = SoftOfX87(std::strtold(text.c_str(), nullptr));
    const auto value = ExtendedFromDecimal(text);
    ASSERT_TRUE(value.has_value()) << text;
    ASSERT_TRUE(SameBits(*value, expected)) << text << ": " << *value << " instead of " << expected;
  };
  for (int i = 0; i < 20000; ++i) {
    std::string digits(1 + rng.Below(rng.Below(4) == 0 ? 100 : 25), '0');
    for (char& c : digits)
      c = char('0' + rng.Below(10));
    const size_t point = rng.Below(digits.size() + 1);
    std::string text = digits.substr(0, point) + "." + digits.substr(point);
    int exponent;
    switch (rng.Below(4)) {
      case 0:
        exponent = int(rng.Below(9900)) - 4960;
        break;
      case 1:  // near overflow and the subnormals
        exponent = rng.Below(2) == 0 ? 4900 + int(rng.Below(40)) : -4990 + int(rng.Below(60));
        break;
      default:
        exponent = int(rng.Below(80)) - 40;
        break;
    }
    check(text + "e" + std::to_string(exponent));
  }
  // Exactly halfway between two neighbours: (2s + 1) * 2^-n, written out in full.
  for (int i = 0; i < 4000; ++i) {
    const uint64_t s = rng() | (uint64_t{1} << 63);
    const int n = 64 + int(rng.Below(20));
    const uint64_t high = s >> 63, low = (s << 1) | 1;
    check(DigitsTimesPowerOfFive(high, low, n) + "e-" + std::to_string(n));
  }
}

#endif
