// The software extended real against the x87 itself, bit for bit, over operands drawn to reach
// the hard cases of every operation; and against digests of the same sweeps recorded on x86-64,
// which is all a host without the x87 can check.
//
// CUBE_SOFT_EXTENDED_SWEEP=N multiplies the number of operands (default 1; the digests cover
// the first part of every sweep, which does not change with N).
#include <gtest/gtest.h>

#include <algorithm>
#include <cfloat>
#include <cinttypes>
#include <cstdlib>
#include <sstream>
#include <string>
#include <type_traits>
#include <vector>

#include "number/BitCast.h"
#include "number/SoftExtended.h"
#include "support/SplitMix.h"
#include "support/X87Bits.h"

using namespace cube;

#if defined(__x86_64__) && LDBL_MANT_DIG == 64
#define CUBE_HARDWARE_EXTENDED 1
#else
#define CUBE_HARDWARE_EXTENDED 0
#endif

namespace {

using TRandom = TSplitMix;

// FNV-1a over every result of a sweep.
class TDigest {
 public:
  void Add(const void* data, size_t size) {
    const auto* bytes = static_cast<const unsigned char*>(data);
    for (size_t i = 0; i < size; ++i)
      FValue = (FValue ^ bytes[i]) * 0x100000001B3;
  }
  void Add(SoftExtended x) {
    const uint64_t significand = x.Significand();
    const uint16_t top = x.SignAndExponent();
    Add(&significand, sizeof significand);
    Add(&top, sizeof top);
  }
  void Add(double x) { Add(&x, sizeof x); }
  void Add(int32_t x) { Add(&x, sizeof x); }
  void Add(bool x) { Add(int32_t(x)); }
  uint64_t Value() const { return FValue; }

 private:
  uint64_t FValue = 0xCBF29CE484222325;
};

void ExpectRecorded(const char* name, const TDigest& digest, uint64_t recorded) {
  EXPECT_EQ(digest.Value(), recorded)
      << name << ": the software results differ from those recorded on x86-64; digest 0x"
      << std::hex << digest.Value();
}

int64_t SweepScale() {
  const char* text = std::getenv("CUBE_SOFT_EXTENDED_SWEEP");
  const long long scale = text != nullptr ? std::atoll(text) : 1;
  return scale > 0 ? scale : 1;
}

// The operands of a sweep: the first kDigested are recorded, the rest scale.
constexpr int64_t kDigested = 1 << 16;

// Without the x87 only the recorded part is worth running.
int64_t SweepCount(int64_t base, int64_t digested = kDigested) {
  return CUBE_HARDWARE_EXTENDED ? digested + (base - digested) * SweepScale() : digested;
}

template <class... Args>
std::string Text(const char* format, Args... args) {
  char text[160];
  std::snprintf(text, sizeof text, format, args...);
  return text;
}

std::string Bits(SoftExtended x) {
  std::ostringstream out;
  out << x;
  return out.str();
}

std::string Bits(double x) {
  char text[64];
  std::snprintf(text, sizeof text, "%016" PRIX64 " (%.17g)", cube::BitCast<uint64_t>(x), x);
  return text;
}

// ---------------------------------------------------------------------------------------------
// Operands.

constexpr int kBias = 16383;

SoftExtended Make(bool negative, int biased, uint64_t significand) {
  return SoftExtended::FromBits(uint16_t((negative ? 0x8000 : 0) | biased), significand);
}

// The generators below draw one random number per statement (or in braced lists, which are
// evaluated in order): the order of function arguments is not fixed, and the operands must be
// the same on every host and in every build.

// Significands a rounding finds hard: few bits, long runs of ones, short fractions.
uint64_t HardSignificand(TRandom& rng) {
  const uint64_t integerBit = uint64_t{1} << 63;
  switch (rng.Below(8)) {
    case 0:  // the integer bit and up to three more
    {
      uint64_t s = integerBit;
      for (uint64_t n = rng.Below(4); n > 0; --n)
        s |= uint64_t{1} << rng.Below(63);
      return s;
    }
    case 1: {  // all ones but a few low bits
      const uint64_t low = rng();
      return ~uint64_t{0} ^ (low & ((uint64_t{1} << rng.Below(12)) - 1));
    }
    case 2: {  // a short significand: trailing zeros
      const uint64_t bits = rng() >> 1;
      return integerBit | (bits & ~((uint64_t{1} << rng.Below(64)) - 1));
    }
    case 3:  // a run of ones ending at the last bit
      return integerBit | ((uint64_t{1} << rng.Below(64)) - 1);
    case 4:  // near a power of two from above
      return integerBit | rng.Below(4);
    default:
      return integerBit | rng();
  }
}

// A random sign, a biased exponent in [low, high] and a hard significand.
SoftExtended Drawn(TRandom& rng, int low, int high) {
  const bool negative = rng.Coin();
  const int biased = int(rng.Between(low, high));
  return Make(negative, biased, HardSignificand(rng));
}

// A subnormal or pseudo-subnormal of any sign.
SoftExtended Subnormal(TRandom& rng) {
  const bool negative = rng.Coin();
  const uint64_t bits = rng();
  return Make(negative, 0, bits >> rng.Below(64));
}

SoftExtended Integer(TRandom& rng, int64_t low, int64_t high) {
  return SoftExtended(rng.Between(low, high));
}

// A value of any class, weighted towards the hard ones.
SoftExtended AnyValue(TRandom& rng) {
  const bool negative = rng.Coin();
  switch (rng.Below(16)) {
    case 0: {
      switch (rng.Below(12)) {
        case 0:
          return Make(negative, 0, 0);
        case 1:
          return SoftExtended::Infinity(negative);
        case 2:  // quiet NaN, any payload
          return Make(negative, 0x7FFF, (uint64_t{3} << 62) | (rng() >> 2));
        case 3:  // signalling NaN
          return Make(negative, 0x7FFF, (uint64_t{1} << 63) | (rng() >> 2) | 1);
        case 4:
          return SoftExtended::DefaultNaN();
        case 5:  // the smallest and largest subnormals
          return Make(negative, 0, rng.Coin() ? 1 : ~uint64_t{0} >> 1);
        case 6:  // the smallest normal and the largest finite
          return rng.Coin() ? Make(negative, 1, uint64_t{1} << 63)
                            : Make(negative, 0x7FFE, ~uint64_t{0});
        case 7:  // a pseudo-subnormal
          return Make(negative, 0, (uint64_t{1} << 63) | rng());
        case 8:  // a NaN sharing its significand with another of the other sign
          return Make(negative, 0x7FFF, (uint64_t{3} << 62) | rng.Below(4));
        default:
          return Subnormal(rng);
      }
    }
    case 1:
    case 2:  // tiny: subnormal results are near
      return Drawn(rng, 0, 139);
    case 3:  // huge: overflow is near
      return Drawn(rng, 0x7FFE - 139, 0x7FFE);
    case 4:  // screen and texel integers
      return Integer(rng, -(1 << 24), 1 << 24);
    case 5: {  // quotients of small integers, as a span's increment
      const SoftExtended d = Integer(rng, -(1 << 24), 1 << 24);
      return d / Integer(rng, 1, 1024);
    }
    case 6:  // anywhere
      return Drawn(rng, 1, 0x7FFE);
    default:  // moderate magnitudes
      return Drawn(rng, kBias - 80, kBias + 79);
  }
}

// A value at the given distance of binades below x, of either sign.
SoftExtended Below(TRandom& rng, SoftExtended x, int distance) {
  const int biased = x.BiasedExponent() - distance;
  if (biased < 1 || biased > 0x7FFE)
    return AnyValue(rng);
  return Drawn(rng, biased, biased);
}

// x moved by a few units in its last place (same binade, or the value itself).
SoftExtended Ulps(TRandom& rng, SoftExtended x) {
  const uint64_t s = x.Significand() + uint64_t(rng.Between(-3, 3));
  if (x.BiasedExponent() == 0 || x.BiasedExponent() == 0x7FFF || (s >> 63) == 0)
    return x;
  return SoftExtended::FromBits(x.SignAndExponent(), s);
}

struct TPair {
  SoftExtended a, b;
};

TPair SumOperands(TRandom& rng) {
  const SoftExtended a = AnyValue(rng);
  switch (rng.Below(8)) {
    case 0:
      return {a, AnyValue(rng)};
    case 1:  // a shorter operand just below the last bit: ties and sticky bits
      return {a, Below(rng, a, 62 + int(rng.Below(6)))};
    case 2:  // any distance
      return {a, Below(rng, a, int(rng.Below(130)))};
    case 3:  // massive cancellation: the other sign, a few ulps away, or one binade down
    {
      const SoftExtended b = Ulps(rng, rng.Coin() ? -a : a);
      if (rng.Below(4) != 0 || b.BiasedExponent() < 2 || b.BiasedExponent() > 0x7FFE)
        return {a, b};
      return {a, Make(b.Negative(), b.BiasedExponent() - 1, ~uint64_t{0} ^ rng.Below(8))};
    }
    case 4:  // a carry out of the significand
    {
      const bool negative = rng.Coin();
      const int biased = int(rng.Between(1, 0x7FFE));
      return {Make(negative, biased, ~uint64_t{0} ^ rng.Below(4)), AnyValue(rng)};
    }
    case 5: {  // the renderer's texel sums: an integer and a quotient
      const SoftExtended start = Integer(rng, -(1 << 24), 1 << 24);
      const SoftExtended d = Integer(rng, -(1 << 24), 1 << 24);
      return {start, d / Integer(rng, 1, 1024)};
    }
    default:
      return {a, Below(rng, a, int(rng.Below(70)))};
  }
}

TPair ProductOperands(TRandom& rng) {
  switch (rng.Below(6)) {
    case 0:
      return {AnyValue(rng), AnyValue(rng)};
    case 1:
    case 2: {  // odd factors of n and m bits with n + m = 65 or 66: exact ties and near ties
      const int n = int(rng.Between(2, 63));
      const int m = int(65 - n + rng.Below(2));
      const uint64_t x = (rng() >> (64 - n)) | (uint64_t{1} << (n - 1)) | 1;
      const uint64_t y = m >= 64 ? rng() | (uint64_t{1} << 63) | 1
                                 : (rng() >> (64 - m)) | (uint64_t{1} << (m - 1)) | 1;
      // Exponents near 1, or such that the product lands near the subnormals or overflow.
      int ea, eb;
      switch (rng.Below(3)) {
        case 0:
          ea = kBias + int(rng.Between(-40, 40));
          eb = kBias + int(rng.Between(-40, 40));
          break;
        case 1:
          ea = int(rng.Between(1, kBias));
          eb = kBias - ea + int(rng.Between(-70, 5));
          break;
        default:
          ea = int(rng.Between(kBias, 0x7FFE));
          eb = 0x7FFE + kBias - ea + int(rng.Between(-3, 1));
          break;
      }
      if (eb < 1 || eb > 0x7FFE)
        eb = kBias;
      const bool negativeA = rng.Coin(), negativeB = rng.Coin();
      return {Make(negativeA, ea, x << (64 - n)), Make(negativeB, eb, y << (64 - std::min(m, 64)))};
    }
    case 3: {  // near the subnormals with any significands
      const int ea = int(rng.Between(1, 2 * kBias));
      const int eb = std::clamp(kBias - ea + int(rng.Between(-70, 5)), 1, 0x7FFE);
      return {Drawn(rng, ea, ea), Drawn(rng, eb, eb)};
    }
    case 4:  // a subnormal or pseudo-subnormal factor
      return {Subnormal(rng), AnyValue(rng)};
    default: {  // the renderer's: coordinates times sines, differences times edge fractions
      const SoftExtended coordinate = Integer(rng, -160, 160);
      const SoftExtended difference = Integer(rng, -1000, 1000);
      return {coordinate, difference / Integer(rng, 1, 1000)};
    }
  }
}

TPair QuotientOperands(TRandom& rng) {
  switch (rng.Below(7)) {
    case 0:
      return {AnyValue(rng), AnyValue(rng)};
    case 1: {  // a divisor times a 64-bit quotient: remainders near 0 and near the divisor
      const SoftExtended b = Drawn(rng, kBias - 20, kBias + 20);
      const SoftExtended q = Drawn(rng, kBias - 20, kBias + 20);
      return {Ulps(rng, q * b), b};
    }
    case 2:  // the renderer's: integer differences over integer counts
      return {Integer(rng, -(1 << 24), 1 << 24), Integer(rng, -1024, 1024)};
    case 3: {  // subnormal quotients
      const int ea = int(rng.Between(1, kBias));
      const int eb = std::clamp(ea + kBias - int(rng.Between(-5, 70)), 1, 0x7FFE);
      return {Drawn(rng, ea, ea), Drawn(rng, eb, eb)};
    }
    case 4: {  // overflowing quotients
      const int ea = int(rng.Between(kBias, 0x7FFE));
      const int eb = std::clamp(ea - kBias + int(rng.Between(-2, 2)), 1, 0x7FFE);
      return {Drawn(rng, ea, ea), Drawn(rng, eb, eb)};
    }
    case 5:  // subnormal operands
      return {Subnormal(rng), Subnormal(rng)};
    default:  // a frame rate: counter frequency over a span of ticks
      return {Integer(rng, 1, int64_t{1} << 40), Integer(rng, 1, int64_t{1} << 40)};
  }
}

// Values around the integers and the int32 limits, for Round.
SoftExtended RoundOperand(TRandom& rng) {
  switch (rng.Below(6)) {
    case 0:
      return AnyValue(rng);
    case 1: {  // n + 1/2 exactly, or a few ulps from it
      const SoftExtended half =
          Integer(rng, -(int64_t{1} << 40), int64_t{1} << 40) + SoftExtended(0.5);
      return Ulps(rng, half);
    }
    case 2: {  // near the int32 limits
      const SoftExtended edge = SoftExtended(rng.Coin() ? INT32_MIN : INT32_MAX);
      return Ulps(rng, edge + SoftExtended(double(rng.Between(-4, 4)) / 2));
    }
    case 3:  // below one
      return Drawn(rng, kBias - 69, kBias);
    default:  // any magnitude up to 2^34
      return Drawn(rng, kBias, kBias + 33);
  }
}

// Extended values around double's subnormals, overflow and rounding ties.
SoftExtended NarrowingOperand(TRandom& rng) {
  const bool negative = rng.Coin();
  uint64_t significand = HardSignificand(rng);
  if (rng.Below(4) == 0)  // exactly halfway at double's last bit, or one bit off
    significand = (significand & ~uint64_t{0x7FF}) | (0x400 + rng.Between(-1, 1));
  switch (rng.Below(5)) {
    case 0:
      return AnyValue(rng);
    case 1:  // double's subnormals and below
      return Make(negative, kBias - 1022 - int(rng.Below(70)), significand);
    case 2:  // double's overflow
      return Make(negative, kBias + 1020 + int(rng.Below(6)), significand);
    default:
      return Make(negative, kBias - 1100 + int(rng.Below(2200)), significand);
  }
}

double AnyDouble(TRandom& rng) {
  const uint64_t sign = rng() & (uint64_t{1} << 63);
  switch (rng.Below(5)) {
    case 0: {  // subnormal
      const uint64_t bits = rng() >> 12;
      return cube::BitCast<double>(sign | (bits >> rng.Below(52)));
    }
    case 1: {  // infinity, NaNs (quiet and signalling)
      const uint64_t bits = rng() >> 12;
      return cube::BitCast<double>(sign | (uint64_t{0x7FF} << 52) | (bits >> rng.Below(53)));
    }
    default:
      return cube::BitCast<double>(rng());
  }
}

// ---------------------------------------------------------------------------------------------
// The x87, under the renderer's control word. The hardware side of each sweep is compiled on
// every host (long double is some wider type there) but only called with the x87.

void UseRendererControlWord() {
#if CUBE_HARDWARE_EXTENDED
  const uint16_t word = 0x037F;
  asm volatile("fldcw %0" : : "m"(word));
#endif
}

int32_t HardwareRound(long double x) {
#if CUBE_HARDWARE_EXTENDED
  int32_t result;
  asm("fistl %0" : "=m"(result) : "t"(x));
  return result;
#else
  (void)x;
  std::abort();  // no x87 to ask
#endif
}

#if CUBE_HARDWARE_EXTENDED
std::string Bits(int32_t x) {
  return std::to_string(x);
}

std::string Bits(long double x) {
  return Bits(SoftOfX87(x));
}

bool Same(SoftExtended soft, long double hard) {
  const SoftExtended h = SoftOfX87(hard);
  return soft.SignAndExponent() == h.SignAndExponent() && soft.Significand() == h.Significand();
}
bool Same(double soft, double hard) {
  return cube::BitCast<uint64_t>(soft) == cube::BitCast<uint64_t>(hard);
}
bool Same(int32_t soft, int32_t hard) {
  return soft == hard;
}
#endif

// Runs count operations: each gives its software result to the digest and, with the x87, is
// checked against it. Stops at the first difference.
template <class Draw, class Soft, class Hard, class Describe>
void Sweep(const char* name, uint64_t seed, int64_t base, uint64_t recorded, Draw draw, Soft soft,
           [[maybe_unused]] Hard hard, [[maybe_unused]] Describe describe) {
  UseRendererControlWord();
  TRandom rng(seed);
  TDigest digest;
  const int64_t count = SweepCount(base);
  for (int64_t i = 0; i < count; ++i) {
    const auto operands = draw(rng);
    const auto result = soft(operands);
    if (i < kDigested)
      digest.Add(result);
    if (i + 1 == kDigested)
      ExpectRecorded(name, digest, recorded);
#if CUBE_HARDWARE_EXTENDED
    const auto expected = hard(operands);
    if (!Same(result, expected)) {
      ADD_FAILURE() << name << " " << describe(operands) << "\n  soft " << Bits(result)
                    << "\n  x87  " << Bits(expected);
      return;
    }
#endif
  }
}

std::string Describe(const TPair& p) {
  return Bits(p.a) + " , " + Bits(p.b);
}

}  // namespace

TEST(SoftExtended, IntegersConvertExactly) {
  Sweep(
      "int32", 1, 1 << 18, 0xBCDCD76E78744816,
      [](TRandom& rng) { return int32_t(uint32_t(rng() >> rng.Below(64))); },
      [](int32_t x) { return SoftExtended(x); }, [](int32_t x) { return (long double)x; },
      [](int32_t x) { return std::to_string(x); });
  Sweep(
      "int64", 2, 1 << 18, 0x5E3CCDF24832B405,
      [](TRandom& rng) { return rng.Below(64) == 0 ? INT64_MIN : int64_t(rng() >> rng.Below(64)); },
      [](int64_t x) { return SoftExtended(x); }, [](int64_t x) { return (long double)x; },
      [](int64_t x) { return std::to_string(x); });
  Sweep(
      "uint64", 3, 1 << 18, 0xD01D4350F1D6A6E2, [](TRandom& rng) { return rng() >> rng.Below(64); },
      [](uint64_t x) { return SoftExtended(x); }, [](uint64_t x) { return (long double)x; },
      [](uint64_t x) { return std::to_string(x); });
}

TEST(SoftExtended, DoublesConvertExactlyAndNaNsComeBackQuiet) {
  Sweep(
      "from double", 4, 1 << 19, 0xE7F2C83A724DA3E0, AnyDouble,
      [](double x) { return SoftExtended(x); }, [](double x) { return (long double)x; },
      [](double x) { return Bits(x); });
}

TEST(SoftExtended, NarrowsToDoubleAsTheX87Stores) {
  Sweep(
      "to double", 5, 1 << 20, 0x22EAE15E029367D7, NarrowingOperand,
      [](SoftExtended x) { return static_cast<double>(x); },
      [](SoftExtended x) { return static_cast<double>(X87Of(x)); },
      [](SoftExtended x) { return Bits(x); });
}

TEST(SoftExtended, SumsAndDifferencesRoundAsTheX87) {
  Sweep(
      "a + b", 6, 1 << 21, 0x2A43FB109B55A4CF, SumOperands, [](TPair p) { return p.a + p.b; },
      [](TPair p) { return X87Of(p.a) + X87Of(p.b); }, Describe);
  Sweep(
      "a - b", 7, 1 << 21, 0x1A8D9AEA4F7DF519, SumOperands, [](TPair p) { return p.a - p.b; },
      [](TPair p) { return X87Of(p.a) - X87Of(p.b); }, Describe);
}

TEST(SoftExtended, ProductsRoundAsTheX87) {
  Sweep(
      "a * b", 8, 1 << 21, 0x8F29AEBD218767E5, ProductOperands, [](TPair p) { return p.a * p.b; },
      [](TPair p) { return X87Of(p.a) * X87Of(p.b); }, Describe);
}

TEST(SoftExtended, QuotientsRoundAsTheX87) {
  Sweep(
      "a / b", 9, 1 << 21, 0x521A43150B52FFAD, QuotientOperands, [](TPair p) { return p.a / p.b; },
      [](TPair p) { return X87Of(p.a) / X87Of(p.b); }, Describe);
}

TEST(SoftExtended, NegationAndAbsChangeOnlyTheSign) {
  Sweep(
      "-a", 10, 1 << 18, 0x8353C65A3F282128, AnyValue, [](SoftExtended a) { return -a; },
      [](SoftExtended a) { return -X87Of(a); }, [](SoftExtended a) { return Bits(a); });
  Sweep(
      "Abs", 11, 1 << 18, 0xC4041EFCA579554D, AnyValue, [](SoftExtended a) { return Abs(a); },
      [](SoftExtended a) { return __builtin_fabsl(X87Of(a)); },
      [](SoftExtended a) { return Bits(a); });
}

namespace {

// The six comparisons as bits.
template <class Real>
int32_t Comparisons(Real a, Real b) {
  return int32_t(a == b) | int32_t(a != b) << 1 | int32_t(a < b) << 2 | int32_t(a <= b) << 3 |
         int32_t(a > b) << 4 | int32_t(a >= b) << 5;
}

TPair ComparisonOperands(TRandom& rng) {
  const SoftExtended a = AnyValue(rng);
  switch (rng.Below(6)) {
    case 0:
      return {a, a};
    case 1:
      return {a, Ulps(rng, a)};
    case 2:
      return {a, Ulps(rng, -a)};
    case 3: {  // a pseudo-subnormal beside the normal of the same value
      const uint64_t s = (uint64_t{1} << 63) | rng();
      const bool negativeA = rng.Coin(), negativeB = rng.Coin();
      return {Make(negativeA, 0, s), Make(negativeB, 1, s ^ rng.Below(2))};
    }
    default:
      return {a, AnyValue(rng)};
  }
}

}  // namespace

TEST(SoftExtended, ComparesAsTheX87WithNaNsUnordered) {
  Sweep(
      "comparisons", 12, 1 << 20, 0x3EFF1C3AEEEBFC3E, ComparisonOperands,
      [](TPair p) { return Comparisons(p.a, p.b); },
      [](TPair p) { return Comparisons(X87Of(p.a), X87Of(p.b)); }, Describe);
}

TEST(SoftExtended, RoundsToInt32AsTheX87Stores) {
  Sweep(
      "Round", 13, 1 << 20, 0xCBF30EE67812C12B, RoundOperand,
      [](SoftExtended a) { return Round(a); },
      [](SoftExtended a) { return HardwareRound(X87Of(a)); },
      [](SoftExtended a) { return Bits(a); });
}

namespace {

// The renderer's formulas, written once for both types as its code writes them.

int32_t RoundOf(SoftExtended x) {
  return Round(x);
}
int32_t RoundOf(long double x) {
  return HardwareRound(x);
}

template <class Real>
Real FromSoft(SoftExtended x) {
  if constexpr (std::is_same_v<Real, SoftExtended>)
    return x;
  else
    return X87Of(x);
}

// Every value a formula forms, in order: extended bits, doubles and integers, each tagged.
class TTrace {
 public:
  void operator()(SoftExtended x) { FEntries.push_back({x.Significand(), x.SignAndExponent()}); }
  void operator()(long double x) { (*this)(SoftOfX87(x)); }
  void operator()(double x) { FEntries.push_back({cube::BitCast<uint64_t>(x), 0x10000}); }
  void operator()(int32_t n) { FEntries.push_back({uint32_t(n), 0x20000}); }

  size_t Size() const { return FEntries.size(); }
  // The first place where the two differ, or Size() of the shorter.
  size_t FirstDifference(const TTrace& other) const {
    size_t i = 0;
    while (i < FEntries.size() && i < other.FEntries.size() && FEntries[i] == other.FEntries[i])
      ++i;
    return i;
  }
  void AddTo(TDigest& digest) const {
    for (const TEntry& e : FEntries) {
      digest.Add(&e.Low, sizeof e.Low);
      digest.Add(&e.Tag, sizeof e.Tag);
    }
  }
  void Clear() { FEntries.clear(); }

 private:
  struct TEntry {
    uint64_t Low;
    uint32_t Tag;
    bool operator==(const TEntry&) const = default;
  };
  std::vector<TEntry> FEntries;
};

// A span's texel coordinate: a + c + c + ..., every sum rounded, with c = d / m.
template <class Real>
void SpanSums(int32_t a, int32_t d, int32_t m, TTrace& trace) {
  const Real c = Real(d) / Real(m);
  trace(c);
  Real sum = a;
  for (int32_t k = 1; k <= m; ++k) {
    sum = sum + c;
    trace(sum);
    trace(RoundOf(sum));
  }
}

// The point of an edge on row y: one quotient for the column and both texel coordinates.
template <class Real>
void EdgePoint(int32_t ya, int32_t yb, int32_t y, const int32_t (&start)[3],
               const int32_t (&change)[3], TTrace& trace) {
  const Real t = Real(y - ya) / Real(yb - ya);
  trace(t);
  for (int i = 0; i < 3; ++i) {
    const Real p = Real(change[i]) * t;
    trace(p);
    trace(RoundOf(p + Real(start[i])));
  }
}

// A model point turned by six sines and cosines, then both views' screen points.
template <class Real>
void ScreenPoint(const SoftExtended (&rotation)[6], int32_t X, int32_t Y, int32_t Z,
                 TTrace& trace) {
  const Real sx = FromSoft<Real>(rotation[0]), cx = FromSoft<Real>(rotation[1]);
  const Real sy = FromSoft<Real>(rotation[2]), cy = FromSoft<Real>(rotation[3]);
  const Real sz = FromSoft<Real>(rotation[4]), cz = FromSoft<Real>(rotation[5]);
  const Real x = X, y = Y, z = Z, negX = Real(-X);
  const Real xr = ((x * cy) * cz - y * sy) - (z * cy) * sz;
  const Real yr =
      (((sx * sy) * cz + cx * sz) * negX - (y * sx) * cy) - (cx * cz - (sx * sy) * sz) * z;
  const Real zr = ((sx * sz - (cx * sy) * cz) * x - (y * cx) * cy) + ((cx * sy) * sz + sx * cz) * z;
  trace(xr);
  trace(yr);
  trace(zr);
  const Real centre = 200, eye = 500, height = 0;
  trace(RoundOf(xr + centre));
  trace(RoundOf(yr + centre));
  const double f = static_cast<double>(yr + eye);
  trace(f);
  const Real u = (eye * xr) / Real(f), v = (eye * zr + height * yr) / Real(f);
  trace(u);
  trace(v);
  trace(RoundOf(u + centre));
  trace(RoundOf(v + centre));
}

// A sine or cosine: any value in [-1, 1], exact 0 and 1 included.
SoftExtended UnitValue(TRandom& rng) {
  switch (rng.Below(8)) {
    case 0:
      return SoftExtended(int32_t(rng.Between(-1, 1)));
    default: {
      const int below = int(rng.Below(rng.Coin() ? 3 : 64));
      return Drawn(rng, kBias - 1 - below, kBias - 1 - below);
    }
  }
}

// Runs one formula per draw with both types; the first difference fails with the draw.
template <class Draw>
void CompareTraces(const char* name, uint64_t seed, int64_t base, int64_t digested,
                   uint64_t recorded, Draw draw) {
  UseRendererControlWord();
  TRandom rng(seed);
  TDigest digest;
  TTrace soft, hard;
  const int64_t count = SweepCount(base, digested);
  for (int64_t i = 0; i < count; ++i) {
    soft.Clear();
    hard.Clear();
    const std::string what = draw(rng, soft, hard);
    if (i < digested)
      soft.AddTo(digest);
    if (i + 1 == digested)
      ExpectRecorded(name, digest, recorded);
    if (CUBE_HARDWARE_EXTENDED && soft.FirstDifference(hard) != soft.Size()) {
      ADD_FAILURE() << name << " " << what << ": value " << soft.FirstDifference(hard)
                    << " differs";
      return;
    }
  }
}

}  // namespace

TEST(SoftExtended, RendererFormulasGiveTheX87sValues) {
  CompareTraces("span sums", 14, 1 << 14, 1 << 12, 0x5A8C4D830E9BD006,
                [](TRandom& rng, TTrace& soft, TTrace& hard) {
                  const int32_t range = rng.Coin() ? 4096 : 1 << 24;
                  const int32_t a = int32_t(rng.Between(-range, range)),
                                d = int32_t(rng.Between(-range, range));
                  const int32_t m = int32_t(rng.Between(1, rng.Coin() ? 16 : 1024));
                  SpanSums<SoftExtended>(a, d, m, soft);
                  if (CUBE_HARDWARE_EXTENDED)
                    SpanSums<long double>(a, d, m, hard);
                  return Text("%d + k * %d / %d", a, d, m);
                });
  CompareTraces(
      "edge points", 15, 1 << 19, 1 << 16, 0x45FD44BB482A7A31,
      [](TRandom& rng, TTrace& soft, TTrace& hard) {
        const int32_t ya = int32_t(rng.Between(0, 399)), yb = int32_t(rng.Between(ya + 1, 400));
        const int32_t y = int32_t(rng.Between(ya, yb));
        int32_t start[3], change[3];
        for (int i = 0; i < 3; ++i) {
          start[i] = int32_t(rng.Between(0, 1 << (i == 0 ? 9 : 24)));
          change[i] = int32_t(rng.Between(-(1 << (i == 0 ? 9 : 24)), 1 << (i == 0 ? 9 : 24)));
        }
        EdgePoint<SoftExtended>(ya, yb, y, start, change, soft);
        if (CUBE_HARDWARE_EXTENDED)
          EdgePoint<long double>(ya, yb, y, start, change, hard);
        return Text("rows %d to %d at %d", ya, yb, y);
      });
  CompareTraces("screen points", 16, 1 << 18, 1 << 16, 0x3D92DCCF2A30FCD6,
                [](TRandom& rng, TTrace& soft, TTrace& hard) {
                  SoftExtended rotation[6];
                  for (SoftExtended& r : rotation)
                    r = UnitValue(rng);
                  const int32_t range = rng.Coin() ? 80 : 1 << 20;
                  const int32_t X = int32_t(rng.Between(-range, range)),
                                Y = int32_t(rng.Between(-range, range)),
                                Z = int32_t(rng.Between(-range, range));
                  ScreenPoint<SoftExtended>(rotation, X, Y, Z, soft);
                  if (CUBE_HARDWARE_EXTENDED)
                    ScreenPoint<long double>(rotation, X, Y, Z, hard);
                  std::string what = Text("(%d, %d, %d) turned by", X, Y, Z);
                  for (const SoftExtended& r : rotation) {
                    what += ' ';
                    what += Bits(r);
                  }
                  return what;
                });
}

namespace {

constexpr SoftExtended kOne = 1, kTwo = 2;
constexpr SoftExtended kHalfUlpOfOne = SoftExtended::FromBits(0x3FBF, uint64_t{1} << 63);  // 2^-64

// Constant expressions work out as at run time.
static_assert((kOne / SoftExtended(3)).Significand() == 0xAAAAAAAAAAAAAAAB);
static_assert(kOne + kHalfUlpOfOne == kOne);
static_assert(Round(SoftExtended(5) / kTwo) == 2 && Round(SoftExtended(-7) / kTwo) == -4);
static_assert(static_cast<double>(SoftExtended(0.1)) == 0.1);

constexpr SoftExtended Bits80(uint16_t top, uint64_t significand) {
  return SoftExtended::FromBits(top, significand);
}

}  // namespace

// Results worked out by hand, which every host must give: ties, carries, subnormals, overflow,
// signed zeros and the invalid cases.
TEST(SoftExtended, GivesTheWorkedResults) {
  const uint64_t j = uint64_t{1} << 63;
  const SoftExtended minSubnormal = Bits80(0, 1), minNormal = Bits80(1, j);
  const SoftExtended largest = Bits80(0x7FFE, ~uint64_t{0}), inf = SoftExtended::Infinity();
  const SoftExtended nan = SoftExtended::DefaultNaN();
  struct Case {
    const char* what;
    SoftExtended result, expected;
  };
  const Case cases[] = {
      {"1 + 2^-64: a tie, to the even 1", kOne + kHalfUlpOfOne, kOne},
      {"(1 + 2^-63) + 2^-64: a tie, up to the even", Bits80(0x3FFF, j | 1) + kHalfUlpOfOne,
       Bits80(0x3FFF, j | 2)},
      {"(2 - 2^-63) + 2^-64: carried into the next binade",
       Bits80(0x3FFF, ~uint64_t{0}) + kHalfUlpOfOne, kTwo},
      {"1 - 2^-65: a tie below a power of two, to the even 1", kOne - Bits80(0x3FBE, j), kOne},
      {"1 - 3 * 2^-66: nearer the odd neighbour", kOne - Bits80(0x3FBE, j | (j >> 1)),
       Bits80(0x3FFE, ~uint64_t{0})},
      {"1 / 3", kOne / SoftExtended(3), Bits80(0x3FFD, 0xAAAAAAAAAAAAAAAB)},
      {"2 / 3", kTwo / SoftExtended(3), Bits80(0x3FFE, 0xAAAAAAAAAAAAAAAB)},
      {"(2^64 - 1) * (2^64 - 1)", SoftExtended(~uint64_t{0}) * SoftExtended(~uint64_t{0}),
       Bits80(0x407E, ~uint64_t{0} - 1)},
      {"smallest subnormal / 2: a tie, to 0", minSubnormal / kTwo, SoftExtended()},
      {"3 smallest subnormals / 2: a tie, to 2", Bits80(0, 3) / kTwo, Bits80(0, 2)},
      {"smallest normal - smallest subnormal", minNormal - minSubnormal, Bits80(0, j - 1)},
      {"largest subnormal + smallest subnormal", Bits80(0, j - 1) + minSubnormal, minNormal},
      {"smallest normal * (1 - 2^-64), rounded at the subnormal's last bit",
       minNormal * Bits80(0x3FFE, ~uint64_t{0}), minNormal},
      {"largest + largest", largest + largest, inf},
      {"largest * (-2)", largest * SoftExtended(-2), SoftExtended::Infinity(true)},
      {"-0 + -0", SoftExtended(-0.0) + SoftExtended(-0.0), SoftExtended(-0.0)},
      {"0 - 0", SoftExtended() - SoftExtended(), SoftExtended()},
      {"-0 - -0", SoftExtended(-0.0) - SoftExtended(-0.0), SoftExtended()},
      {"1 - 1", kOne - kOne, SoftExtended()},
      {"-1 * 0", SoftExtended(-1) * SoftExtended(), SoftExtended(-0.0)},
      {"1 / -0", kOne / SoftExtended(-0.0), SoftExtended::Infinity(true)},
      {"0 / 0", SoftExtended() / SoftExtended(), nan},
      {"inf - inf", inf - inf, nan},
      {"0 * inf", SoftExtended() * inf, nan},
      {"inf / inf", inf / inf, nan},
      {"a quiet NaN wins over a signalling one",
       Bits80(0x7FFF, j | 5) + Bits80(0xFFFF, j | (j >> 1) | 1), Bits80(0xFFFF, j | (j >> 1) | 1)},
      {"of two signalling NaNs the larger significand, quieted",
       Bits80(0x7FFF, j | 5) * Bits80(0xFFFF, j | 7), Bits80(0xFFFF, j | (j >> 1) | 7)},
      {"of equal significands the positive NaN", Bits80(0xFFFF, j | 7) / Bits80(0x7FFF, j | 7),
       Bits80(0x7FFF, j | (j >> 1) | 7)},
      {"a signalling NaN loaded from a double comes back quiet",
       SoftExtended(cube::BitCast<double>(uint64_t{0x7FF0000000000001})),
       Bits80(0x7FFF, j | (j >> 1) | 0x800)},
      {"an unnormal operand gives the default NaN", Bits80(0x3FFF, 1) + kOne, nan},
  };
  for (const Case& c : cases)
    EXPECT_TRUE(c.result.SignAndExponent() == c.expected.SignAndExponent() &&
                c.result.Significand() == c.expected.Significand())
        << c.what << ": " << c.result << " instead of " << c.expected;

  const std::pair<SoftExtended, int32_t> rounded[] = {
      {SoftExtended(2.5), 2},
      {SoftExtended(3.5), 4},
      {SoftExtended(-2.5), -2},
      {SoftExtended(0.5), 0},
      {SoftExtended(-0.5), 0},
      {Bits80(0x3FFE, j | 1), 1},               // just above one half
      {SoftExtended(2147483647.5), INT32_MIN},  // rounds to 2^31: out of range
      {SoftExtended(2147483647.25), INT32_MAX},
      {SoftExtended(-2147483648.5), INT32_MIN},  // a tie to the even -2^31, in range
      {SoftExtended(-2147483649.0), INT32_MIN},
      {nan, INT32_MIN},
      {inf, INT32_MIN},
  };
  for (const auto& [value, expected] : rounded)
    EXPECT_EQ(Round(value), expected) << value;

  const std::pair<SoftExtended, double> narrowed[] = {
      {kOne + Bits80(0x3FCA, j), 1.0},                       // 1 + 2^-53: a tie, to the even 1
      {kOne + Bits80(0x3FCB, j | (j >> 1)), 1.0 + 0x1p-51},  // 1 + 3 * 2^-53: a tie, up
      {Bits80(0x43FE, ~uint64_t{0}), cube::BitCast<double>(uint64_t{0x7FF0000000000000})},
      {Bits80(0x3BCD, j), 0x1p-1074},  // the smallest double subnormal
      {Bits80(0x3BCC, j), 0.0},        // half of it: a tie, to 0
      {Bits80(0x3BCC, j | 1), 0x1p-1074},
      {Bits80(0x3BCD, j | (j >> 1)), 0x1p-1073},  // one and a half of it: a tie, to the even 2
  };
  for (const auto& [value, expected] : narrowed)
    EXPECT_EQ(cube::BitCast<uint64_t>(static_cast<double>(value)),
              cube::BitCast<uint64_t>(expected))
        << value;
}
