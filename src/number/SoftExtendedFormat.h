// The software extended real's format and its one rounding: the value's bits, what kind of
// number they encode, the comparisons, and Nearest, which every operation ends with. The
// arithmetic and the conversions are defined in headers of their own; SoftExtended.h brings all
// three together and is the one to include.
#pragma once

#include <bit>
#include <concepts>
#include <cstdint>

namespace cube {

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

}  // namespace cube
