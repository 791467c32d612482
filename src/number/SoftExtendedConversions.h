// The software extended real's conversions, exact or rounded as the x87 rounds them: from
// double, to double and to the nearest int32 (Round). Included through SoftExtended.h.
#pragma once

#include <cstdint>
#include "number/BitCast.h"

#include "number/SoftExtendedFormat.h"

namespace cube {

constexpr SoftExtended::SoftExtended(double value) {
  using namespace soft_extended_detail;
  const uint64_t bits = BitCast<uint64_t>(value);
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
      return BitCast<double>(sign);
    case TKind::Infinity:
      return BitCast<double>(sign | infinity);
    case TKind::NaN:
      return BitCast<double>(sign | infinity | ((FSignificand & ~kIntegerBit) >> 11) |
                             (uint64_t{1} << 51));
    case TKind::Unsupported:
      return BitCast<double>(uint64_t{0xFFF8} << 48);  // double's default NaN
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
    return BitCast<double>(sign);  // below half the smallest subnormal
  const uint64_t kept = dropped == 64 ? 0 : significand >> dropped;
  const uint64_t rest = dropped == 64 ? significand : significand & ((uint64_t{1} << dropped) - 1);
  const uint64_t half = uint64_t{1} << (dropped - 1);
  uint64_t rounded = kept + (rest > half || (rest == half && (kept & 1) != 0));
  // rounded holds the integer bit at 52 for a normal; a carry into bit 53 moves to the next
  // binade, and a subnormal that reaches bit 52 becomes the smallest normal: both are the
  // exponent field's increment, which adding the bits gives.
  if (biased >= 0x7FF)
    return BitCast<double>(sign | infinity);
  if (biased == 0)
    return BitCast<double>(sign | rounded);
  const uint64_t bits = (uint64_t(biased) << 52) + (rounded - (uint64_t{1} << 52));
  if (bits >= infinity)
    return BitCast<double>(sign | infinity);
  return BitCast<double>(sign | bits);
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

}  // namespace cube
