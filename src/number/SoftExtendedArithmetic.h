// The software extended real's +, -, * and /: each forms its exact result as a 128-bit
// significand, an exponent and a sticky bit, and rounds that once with Nearest. Included through
// SoftExtended.h.
#pragma once

#include <bit>
#include <cstdint>
#include <utility>

#include "number/SoftExtendedFormat.h"
#include "number/WideInteger.h"

namespace cube {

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
                               WideProduct(ua.Significand, ub.Significand), false);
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

}  // namespace cube
