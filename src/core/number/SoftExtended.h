// The 80-bit extended real in software: a sign, a 15-bit biased exponent and a 64-bit
// significand with an explicit integer bit, with the results of the x87 floating-point unit
// under the renderer's control word 0x037F (64-bit precision, round to nearest with ties to
// even, every exception masked), on any host with a 128-bit integer type.
//
// Covered, bit for bit:
// - conversion from every integer type (exact) and from double (exact; a signalling NaN comes
//   back quiet); conversion to double, rounded to nearest even, with double's subnormals,
//   overflow to infinity and quieted NaNs;
// - +, -, *, / rounded once to nearest even, including subnormal results (rounded at their own
//   precision, not twice), overflow to infinity, signed zeros, x / 0 = infinity, and the
//   invalid cases (inf - inf, 0 * inf, 0 / 0, inf / inf) giving the default NaN
//   0xFFFF C000000000000000;
// - NaN operands: a signalling NaN is quieted; of two NaNs a quiet one wins over a signalling
//   one, then the larger significand, then the positive sign;
// - the comparisons, unordered for NaNs, +0 == -0; negation and Abs flip or clear the sign only;
// - Round: the nearest int32, ties to even, and INT32_MIN (the integer indefinite) for NaNs,
//   infinities and everything that rounds outside the int32 range.
//
// Operands the x87 calls unsupported (an exponent other than 0 with a clear integer bit:
// unnormals, pseudo-infinities, pseudo-NaNs) give the default NaN in arithmetic and in the
// conversion to double, compare unordered and round to INT32_MIN, as on the x87; pseudo-
// subnormals (exponent 0, integer bit set) are read as the x87 reads them. The renderer meets
// none of these: no operation here produces them, only FromBits can.
//
// Outside its use, and not provided: exception flags and traps (the renderer's control word
// masks them all), other rounding modes and precisions, remainder, square root, the
// transcendental functions (the sliders' sines come from SliderSineTable.h), and conversion
// from long double, whose format differs between hosts: write a constant as the double it is,
// as a decimal with ExtendedLiteral.h, or with FromBits. FixedNotation.h writes values out.
// The reasoning behind the rounding is in docs/soft-extended.md.
#pragma once

#include <bit>
#include <concepts>
#include <cstdint>
#include <iosfwd>
#include <utility>

namespace soft_extended_detail {

using Wide = unsigned __int128;

inline constexpr int kBias = 16383;
inline constexpr uint16_t kTopExponent = 0x7FFF;  // infinities and NaNs
inline constexpr uint64_t kIntegerBit = uint64_t{1} << 63;
inline constexpr uint64_t kQuietBit = uint64_t{1} << 62;

}  // namespace soft_extended_detail

class SoftExtended {
 public:
  // +0.
  constexpr SoftExtended() = default;

  // Every integer of up to 64 bits converts exactly.
  template <std::signed_integral T>
  constexpr SoftExtended(T value) {  // NOLINT: implicit, as the built-in type converts
    const bool negative = value < 0;
    const uint64_t magnitude =
        negative ? uint64_t{0} - static_cast<uint64_t>(value) : static_cast<uint64_t>(value);
    *this = FromMagnitude(negative, magnitude);
  }
  template <std::unsigned_integral T>
  requires(!std::same_as<T, bool>) constexpr SoftExtended(T value) {  // NOLINT: implicit
    *this = FromMagnitude(false, value);
  }

  // Every double converts exactly; a signalling NaN becomes quiet, as the x87 loads it.
  constexpr SoftExtended(double value);  // NOLINT: implicit

  // A long double would silently go through double on hosts where it is wider, and it is not
  // the same number on every host: refuse it.
  SoftExtended(long double) = delete;

  // The value with exactly these bits: the top 16 of the 80 (sign and biased exponent) and the
  // significand with its integer bit.
  static constexpr SoftExtended FromBits(uint16_t signAndExponent, uint64_t significand) {
    SoftExtended x;
    x.FSignAndExponent = signAndExponent;
    x.FSignificand = significand;
    return x;
  }

  constexpr uint16_t SignAndExponent() const { return FSignAndExponent; }
  constexpr uint64_t Significand() const { return FSignificand; }
  constexpr bool Negative() const { return (FSignAndExponent >> 15) != 0; }
  constexpr int BiasedExponent() const { return FSignAndExponent & 0x7FFF; }
  // What BiasedExponent gives for 2^0, and for infinities and NaNs.
  static constexpr int kExponentBias = soft_extended_detail::kBias;
  static constexpr int kInfinityOrNaNExponent = soft_extended_detail::kTopExponent;

  // The rounding every operation ends with: the extended nearest to
  // (significand + sticky * epsilon) * 2^exponent, ties to even, where
  // a set sticky stands for a remainder above 0 and below significand's last bit; infinity
  // beyond the largest finite. The significand is not 0.
  static constexpr SoftExtended Nearest(bool negative, int exponent,
                                        soft_extended_detail::Wide significand, bool sticky) {
    using namespace soft_extended_detail;
    const int leading = int(significand >> 64 != 0 ? std::countl_zero(uint64_t(significand >> 64))
                                                   : 64 + std::countl_zero(uint64_t(significand)));
    significand <<= leading;
    // The value is now significand / 2^127 * 2^biased, biased as in the format.
    int biased = exponent - leading + 127 + kBias;
    if (biased <= 0) {
      // A subnormal result: the format's exponent 0 holds the significand at exponent 1, so its
      // bits move right and the result is rounded once, at the subnormal's own last bit.
      const int shift = 1 - biased;
      if (shift >= 128) {
        sticky = true;
        significand = 0;
      } else {
        sticky = sticky || (significand << (128 - shift)) != 0;
        significand >>= shift;
      }
      biased = 0;
    }
    uint64_t kept = uint64_t(significand >> 64);
    const uint64_t rest = uint64_t(significand);
    constexpr uint64_t half = uint64_t{1} << 63;
    if (rest > half || (rest == half && (sticky || (kept & 1) != 0))) {
      ++kept;
      if (kept == 0) {  // carried out of the significand: the next binade
        kept = kIntegerBit;
        ++biased;
      } else if (biased == 0 && kept == kIntegerBit) {
        biased = 1;  // a subnormal rounded up to the smallest normal
      }
    }
    if (biased >= kTopExponent)
      return Infinity(negative);
    return FromBits(uint16_t((negative ? 0x8000 : 0) | biased), kept);
  }

  static constexpr SoftExtended Infinity(bool negative = false) {
    return FromBits(Top(negative), soft_extended_detail::kIntegerBit);
  }
  // The x87's default NaN, the result of every invalid operation.
  static constexpr SoftExtended DefaultNaN() {
    using namespace soft_extended_detail;
    return FromBits(0xFFFF, kIntegerBit | kQuietBit);
  }

  // A NaN, or an encoding the x87 does not support (which behaves as one).
  constexpr bool IsNaN() const { return Kind() == TKind::NaN || Kind() == TKind::Unsupported; }

  // Rounded to nearest even, as the x87 stores a double.
  explicit constexpr operator double() const;

  friend constexpr SoftExtended operator+(SoftExtended a, SoftExtended b) {
    return Add(a, b, false);
  }
  friend constexpr SoftExtended operator-(SoftExtended a, SoftExtended b) {
    return Add(a, b, true);
  }
  friend constexpr SoftExtended operator*(SoftExtended a, SoftExtended b);
  friend constexpr SoftExtended operator/(SoftExtended a, SoftExtended b);
  friend constexpr SoftExtended operator-(SoftExtended a) {
    return FromBits(a.FSignAndExponent ^ 0x8000, a.FSignificand);
  }
  friend constexpr SoftExtended operator+(SoftExtended a) { return a; }
  friend constexpr SoftExtended Abs(SoftExtended a) {
    return FromBits(a.FSignAndExponent & 0x7FFF, a.FSignificand);
  }

  constexpr SoftExtended& operator+=(SoftExtended b) { return *this = *this + b; }
  constexpr SoftExtended& operator-=(SoftExtended b) { return *this = *this - b; }
  constexpr SoftExtended& operator*=(SoftExtended b) { return *this = *this * b; }
  constexpr SoftExtended& operator/=(SoftExtended b) { return *this = *this / b; }

  friend constexpr bool operator==(SoftExtended a, SoftExtended b) {
    return !Unordered(a, b) && Order(a) == Order(b);
  }
  friend constexpr bool operator<(SoftExtended a, SoftExtended b) {
    return !Unordered(a, b) && Order(a) < Order(b);
  }
  friend constexpr bool operator<=(SoftExtended a, SoftExtended b) {
    return !Unordered(a, b) && Order(a) <= Order(b);
  }
  friend constexpr bool operator>(SoftExtended a, SoftExtended b) { return b < a; }
  friend constexpr bool operator>=(SoftExtended a, SoftExtended b) { return b <= a; }

  // The nearest int32, ties to even; INT32_MIN where the x87 stores its integer indefinite.
  friend constexpr int32_t Round(SoftExtended a);

 private:
  enum class TKind { Zero, Finite, Infinity, NaN, Unsupported };

  // A finite non-zero value as Significand * 2^Exponent.
  struct TUnpacked {
    uint64_t Significand;
    int Exponent;
  };

  static constexpr uint16_t Top(bool negative) {
    return uint16_t((negative ? 0x8000 : 0) | soft_extended_detail::kTopExponent);
  }

  constexpr TKind Kind() const {
    using namespace soft_extended_detail;
    const int exponent = BiasedExponent();
    if (exponent == kTopExponent) {
      if ((FSignificand & kIntegerBit) == 0)
        return TKind::Unsupported;
      return FSignificand == kIntegerBit ? TKind::Infinity : TKind::NaN;
    }
    if (exponent == 0)
      return FSignificand == 0 ? TKind::Zero : TKind::Finite;  // subnormals read at exponent 1
    return (FSignificand & kIntegerBit) != 0 ? TKind::Finite : TKind::Unsupported;
  }

  constexpr TUnpacked Unpacked() const {
    using namespace soft_extended_detail;
    const int exponent = BiasedExponent() == 0 ? 1 : BiasedExponent();
    return {FSignificand, exponent - kBias - 63};
  }

  static constexpr SoftExtended Zero(bool negative) { return FromBits(negative ? 0x8000 : 0, 0); }

  static constexpr SoftExtended FromMagnitude(bool negative, uint64_t magnitude) {
    if (magnitude == 0)
      return Zero(false);  // integers have no negative zero
    const int shift = std::countl_zero(magnitude);
    return FromBits(uint16_t((negative ? 0x8000 : 0) | (soft_extended_detail::kBias + 63 - shift)),
                    magnitude << shift);
  }

  // The NaN a quiet copy of which an operation with a NaN operand returns.
  static constexpr SoftExtended Quieted(SoftExtended a) {
    return FromBits(a.FSignAndExponent, a.FSignificand | soft_extended_detail::kQuietBit);
  }

  // The result of a binary operation with a NaN or unsupported operand.
  static constexpr SoftExtended PropagatedNaN(SoftExtended a, SoftExtended b) {
    using namespace soft_extended_detail;
    const TKind ka = a.Kind(), kb = b.Kind();
    if (ka == TKind::Unsupported || kb == TKind::Unsupported)
      return DefaultNaN();
    if (ka != TKind::NaN)
      return Quieted(b);
    if (kb != TKind::NaN)
      return Quieted(a);
    const bool quietA = (a.FSignificand & kQuietBit) != 0,
               quietB = (b.FSignificand & kQuietBit) != 0;
    if (quietA != quietB)
      return quietA ? a : b;
    if (a.FSignificand != b.FSignificand)
      return Quieted(a.FSignificand > b.FSignificand ? a : b);
    return Quieted(a.Negative() ? b : a);
  }

  static constexpr SoftExtended Add(SoftExtended a, SoftExtended b, bool subtract);

  // Both unordered (a NaN or an unsupported operand on either side) or not.
  static constexpr bool Unordered(SoftExtended a, SoftExtended b) { return a.IsNaN() || b.IsNaN(); }

  // A key in the order of the values, for ordered operands: the magnitude (exponent 0 read as
  // exponent 1, as subnormals are) with the sign applied; both zeros give 0.
  static constexpr __int128 Order(SoftExtended a) {
    if (a.Kind() == TKind::Zero)
      return 0;
    const int exponent = a.BiasedExponent() == 0 ? 1 : a.BiasedExponent();
    const __int128 magnitude = (__int128(exponent) << 64) | a.FSignificand;
    return a.Negative() ? -magnitude : magnitude;
  }

  uint64_t FSignificand = 0;
  uint16_t FSignAndExponent = 0;
};

constexpr SoftExtended::SoftExtended(double value) {
  using namespace soft_extended_detail;
  const uint64_t bits = std::bit_cast<uint64_t>(value);
  const bool negative = (bits >> 63) != 0;
  const int exponent = int(bits >> 52) & 0x7FF;
  const uint64_t fraction = bits & ((uint64_t{1} << 52) - 1);
  const uint16_t sign = negative ? 0x8000 : 0;
  if (exponent == 0x7FF) {
    *this = fraction == 0 ? Infinity(negative)
                          : FromBits(Top(negative), kIntegerBit | kQuietBit | (fraction << 11));
  } else if (exponent == 0) {
    if (fraction == 0) {
      *this = Zero(negative);
    } else {  // a double subnormal is a normal extended
      const int shift = std::countl_zero(fraction);
      *this = FromBits(uint16_t(sign | (kBias - 1074 + 63 - shift)), fraction << shift);
    }
  } else {
    *this = FromBits(uint16_t(sign | (exponent - 1023 + kBias)), kIntegerBit | (fraction << 11));
  }
}

constexpr SoftExtended::operator double() const {
  using namespace soft_extended_detail;
  const uint64_t sign = uint64_t(Negative()) << 63;
  constexpr uint64_t infinity = uint64_t{0x7FF} << 52;
  switch (Kind()) {
    case TKind::Zero:
      return std::bit_cast<double>(sign);
    case TKind::Infinity:
      return std::bit_cast<double>(sign | infinity);
    case TKind::NaN:
      return std::bit_cast<double>(sign | infinity | ((FSignificand & ~kIntegerBit) >> 11) |
                                   (uint64_t{1} << 51));
    case TKind::Unsupported:
      return std::bit_cast<double>(uint64_t{0xFFF8} << 48);  // double's default NaN
    case TKind::Finite:
      break;
  }
  // Value = significand * 2^exponent with the significand's top bit at 63.
  const TUnpacked u = Unpacked();
  const int leading = std::countl_zero(u.Significand);
  uint64_t significand = u.Significand << leading;
  int biased = u.Exponent - leading + 63 + 1023;
  // Keep 53 bits (fewer for a double subnormal); the rest decides the rounding.
  int dropped = 11;
  if (biased <= 0) {
    dropped += 1 - biased;
    biased = 0;
  }
  if (dropped > 64)
    return std::bit_cast<double>(sign);  // below half the smallest subnormal
  const uint64_t kept = dropped == 64 ? 0 : significand >> dropped;
  const uint64_t rest = dropped == 64 ? significand : significand & ((uint64_t{1} << dropped) - 1);
  const uint64_t half = uint64_t{1} << (dropped - 1);
  uint64_t rounded = kept + (rest > half || (rest == half && (kept & 1) != 0));
  // rounded holds the integer bit at 52 for a normal; a carry into bit 53 moves to the next
  // binade, and a subnormal that reaches bit 52 becomes the smallest normal: both are the
  // exponent field's increment, which adding the bits gives.
  if (biased >= 0x7FF)
    return std::bit_cast<double>(sign | infinity);
  if (biased == 0)
    return std::bit_cast<double>(sign | rounded);
  const uint64_t bits = (uint64_t(biased) << 52) + (rounded - (uint64_t{1} << 52));
  if (bits >= infinity)
    return std::bit_cast<double>(sign | infinity);
  return std::bit_cast<double>(sign | bits);
}

constexpr SoftExtended SoftExtended::Add(SoftExtended a, SoftExtended b, bool subtract) {
  using namespace soft_extended_detail;
  const TKind ka = a.Kind(), kb = b.Kind();
  const bool negativeA = a.Negative(), negativeB = b.Negative() != subtract;
  if (ka != TKind::Finite || kb != TKind::Finite) {
    if (ka >= TKind::NaN || kb >= TKind::NaN)
      return PropagatedNaN(a, b);
    if (ka == TKind::Infinity || kb == TKind::Infinity) {
      if (ka == TKind::Infinity && kb == TKind::Infinity && negativeA != negativeB)
        return DefaultNaN();
      return Infinity(ka == TKind::Infinity ? negativeA : negativeB);
    }
    if (ka == TKind::Zero && kb == TKind::Zero)
      return Zero(negativeA && negativeB);  // -0 only from -0 + -0 when rounding to nearest
    // One zero: the other operand, through the rounding so that a pseudo-subnormal comes back
    // in the normal form, as the x87 returns it.
    const SoftExtended& other = ka == TKind::Zero ? b : a;
    const TUnpacked u = other.Unpacked();
    return Nearest(ka == TKind::Zero ? negativeB : negativeA, u.Exponent, u.Significand, false);
  }
  TUnpacked big = a.Unpacked(), small = b.Unpacked();
  bool negativeBig = negativeA, negativeSmall = negativeB;
  if (big.Exponent < small.Exponent ||
      (big.Exponent == small.Exponent && big.Significand < small.Significand)) {
    std::swap(big, small);
    std::swap(negativeBig, negativeSmall);
  }
  // Both significands at 63 bits above the result's last bit, one spare bit for the carry. The
  // smaller one moves right; what falls off is only remembered as non-zero (sticky). Bits can
  // only fall off when the exponents differ, so the larger operand is normal and the difference
  // keeps at least 125 bits.
  const Wide bigWide = Wide(big.Significand) << 63;
  const Wide smallWide = Wide(small.Significand) << 63;
  const int distance = big.Exponent - small.Exponent;
  Wide aligned = 0;
  bool sticky = false;
  if (distance >= 128) {
    sticky = true;
  } else if (distance > 0) {
    aligned = smallWide >> distance;
    sticky = (smallWide << (128 - distance)) != 0;
  } else {
    aligned = smallWide;
  }
  Wide sum;
  if (negativeBig == negativeSmall) {
    sum = bigWide + aligned;
  } else {
    // big - (aligned + epsilon) = (big - aligned - 1) + (1 - epsilon): the sticky part stays
    // a non-zero remainder below the last bit.
    sum = bigWide - aligned - (sticky ? 1 : 0);
    if (sum == 0 && !sticky)
      return Zero(false);  // an exact zero difference is +0 when rounding to nearest
  }
  return Nearest(negativeBig, big.Exponent - 63, sum, sticky);
}

constexpr SoftExtended operator*(SoftExtended a, SoftExtended b) {
  using Kind = SoftExtended::TKind;
  const Kind ka = a.Kind(), kb = b.Kind();
  const bool negative = a.Negative() != b.Negative();
  if (ka != Kind::Finite || kb != Kind::Finite) {
    if (ka >= Kind::NaN || kb >= Kind::NaN)
      return SoftExtended::PropagatedNaN(a, b);
    if (ka == Kind::Infinity || kb == Kind::Infinity)
      return ka == Kind::Zero || kb == Kind::Zero ? SoftExtended::DefaultNaN()
                                                  : SoftExtended::Infinity(negative);
    return SoftExtended::Zero(negative);
  }
  const SoftExtended::TUnpacked ua = a.Unpacked(), ub = b.Unpacked();
  return SoftExtended::Nearest(negative, ua.Exponent + ub.Exponent,
                               soft_extended_detail::Wide(ua.Significand) * ub.Significand, false);
}

constexpr SoftExtended operator/(SoftExtended a, SoftExtended b) {
  using Kind = SoftExtended::TKind;
  using soft_extended_detail::Wide;
  const Kind ka = a.Kind(), kb = b.Kind();
  const bool negative = a.Negative() != b.Negative();
  if (ka != Kind::Finite || kb != Kind::Finite) {
    if (ka >= Kind::NaN || kb >= Kind::NaN)
      return SoftExtended::PropagatedNaN(a, b);
    if (ka == kb)  // inf / inf, 0 / 0
      return SoftExtended::DefaultNaN();
    if (ka == Kind::Infinity || kb == Kind::Zero)  // x / 0 is infinite with the mask set
      return SoftExtended::Infinity(negative);
    return SoftExtended::Zero(negative);
  }
  SoftExtended::TUnpacked ua = a.Unpacked(), ub = b.Unpacked();
  // Subnormal operands first get their top bit at 63, so the quotient below has 64 or 65 bits.
  const int leadingA = std::countl_zero(ua.Significand),
            leadingB = std::countl_zero(ub.Significand);
  ua.Significand <<= leadingA;
  ua.Exponent -= leadingA;
  ub.Significand <<= leadingB;
  ub.Exponent -= leadingB;
  const Wide dividend = Wide(ua.Significand) << 64;
  const Wide quotient = dividend / ub.Significand;
  const Wide remainder = dividend % ub.Significand;
  // One more bit for the half (2r >= divisor) and the rest as sticky. The remainder is never
  // exactly half the divisor: a * 2^65 = (2q + 1) * b would need an odd factor of 65 bits in a.
  const Wide significand = (quotient << 1) | (remainder * 2 >= ub.Significand ? 1 : 0);
  const bool sticky = remainder != 0;
  return SoftExtended::Nearest(negative, ua.Exponent - ub.Exponent - 65, significand, sticky);
}

constexpr int32_t Round(SoftExtended a) {
  using Kind = SoftExtended::TKind;
  constexpr int32_t indefinite = INT32_MIN;
  const Kind kind = a.Kind();
  if (kind == Kind::Zero)
    return 0;
  if (kind != Kind::Finite)
    return indefinite;
  const SoftExtended::TUnpacked u = a.Unpacked();
  if (u.Exponent >= 0)  // a normal of at least 2^63
    return indefinite;
  const int shift = -u.Exponent;
  uint64_t whole = 0;
  bool up;
  if (shift > 64) {
    up = false;  // below one half
  } else if (shift == 64) {
    up = u.Significand > uint64_t{1} << 63;  // exactly one half goes to the even 0
  } else {
    whole = u.Significand >> shift;
    const uint64_t rest = u.Significand & ((uint64_t{1} << shift) - 1);
    const uint64_t half = uint64_t{1} << (shift - 1);
    up = rest > half || (rest == half && (whole & 1) != 0);
  }
  whole += up;
  if (a.Negative())
    return whole <= uint64_t{1} << 31 ? int32_t(0 - uint32_t(whole)) : indefinite;
  return whole < uint64_t{1} << 31 ? int32_t(whole) : indefinite;
}

// The 80 bits in hexadecimal and the value to about 20 digits, for messages.
std::ostream& operator<<(std::ostream& out, SoftExtended value);
