/*
 * Writes an extended value in fixed-point decimal, exactly. The 64-bit significand, read as an
 * integer, is multiplied by 10^decimals and shifted by the binary exponent in an integer of
 * unbounded width. It is then rounded to nearest with ties to even, written in decimal and split
 * at the point. The wide integer has only the operations this needs.
 */
#include "number/FixedNotation.h"

#include <algorithm>
#include <cstdint>
#include <vector>

namespace cube {

namespace {

// An unsigned integer in base-2^32 limbs, least significant first: only as much arithmetic as
// writing a binary value out in decimal needs.
class TWideInteger {
 public:
  // A zero value keeps no limbs; Decimal still writes it as 0.
  explicit TWideInteger(uint64_t value) : FLimbs{uint32_t(value), uint32_t(value >> 32)} { Trim(); }

  void Multiply(uint32_t factor) {
    uint64_t carry = 0;
    for (uint32_t& limb : FLimbs) {
      const uint64_t product = uint64_t{limb} * factor + carry;
      limb = uint32_t(product);
      carry = product >> 32;
    }
    if (carry != 0)
      FLimbs.push_back(uint32_t(carry));
  }

  void ShiftLeft(int bits) {
    // Whole limbs go first, as zero limbs at the low end; then the remaining bits, each limb
    // passing its top bits to the next.
    FLimbs.insert(FLimbs.begin(), size_t(bits / 32), 0);
    const int rest = bits % 32;
    if (rest == 0)
      return;
    uint32_t carry = 0;
    for (uint32_t& limb : FLimbs) {
      const uint32_t next = limb >> (32 - rest);
      limb = (limb << rest) | carry;
      carry = next;
    }
    if (carry != 0)
      FLimbs.push_back(carry);
  }

  // Divides by 2^bits; the remainder compared with half of 2^bits: -1 below, 0 equal, 1 above.
  int ShiftRightComparingHalf(int bits) {
    int compared = -1;  // nothing dropped: below half
    if (bits > 0) {
      // Half of 2^bits is bit bits - 1 alone. With bits = 40 it is bit 7 of limb 1, and any set
      // bit below it makes the remainder more than half.
      const size_t halfLimb = size_t(bits - 1) / 32;
      const uint32_t halfBit = uint32_t{1} << ((bits - 1) % 32);
      const uint32_t halfLimbValue = halfLimb < FLimbs.size() ? FLimbs[halfLimb] : 0;
      if ((halfLimbValue & halfBit) == 0) {
        compared = -1;
      } else {
        bool more = (halfLimbValue & (halfBit - 1)) != 0;
        for (size_t i = 0; i < halfLimb && i < FLimbs.size() && !more; ++i)
          more = FLimbs[i] != 0;
        compared = more ? 1 : 0;
      }
    }
    const size_t limbs = size_t(bits / 32);
    FLimbs.erase(FLimbs.begin(), FLimbs.begin() + std::min(limbs, FLimbs.size()));
    const int rest = bits % 32;
    if (rest != 0) {
      for (size_t i = 0; i < FLimbs.size(); ++i) {
        const uint32_t high = i + 1 < FLimbs.size() ? FLimbs[i + 1] : 0;
        FLimbs[i] = (FLimbs[i] >> rest) | (high << (32 - rest));
      }
    }
    Trim();
    return compared;
  }

  bool Odd() const { return !FLimbs.empty() && (FLimbs[0] & 1) != 0; }

  void Increment() {
    for (uint32_t& limb : FLimbs)
      if (++limb != 0)
        return;
    // Every limb wrapped to 0, or there were none.
    FLimbs.push_back(1);
  }

  // The decimal digits, at least one.
  std::string Decimal() const {
    std::vector<uint32_t> rest = FLimbs;
    std::string digits;
    while (!rest.empty()) {
      // Each pass leaves nine digits in the remainder, least significant first, so the string is
      // built reversed. (remainder << 32) | limb stays below 10^9 x 2^32, within 64 bits.
      uint64_t remainder = 0;  // divide by 10^9, most significant limb first
      for (size_t i = rest.size(); i-- > 0;) {
        const uint64_t current = (remainder << 32) | rest[i];
        rest[i] = uint32_t(current / 1000000000);
        remainder = current % 1000000000;
      }
      while (!rest.empty() && rest.back() == 0)
        rest.pop_back();
      for (int k = 0; k < 9; ++k) {
        digits.push_back(char('0' + remainder % 10));
        remainder /= 10;
      }
    }
    // Trailing zeros here are the number's leading ones, the padding of its last nine-digit group.
    while (digits.size() > 1 && digits.back() == '0')
      digits.pop_back();
    if (digits.empty())
      digits.push_back('0');
    return std::string(digits.rbegin(), digits.rend());
  }

 private:
  void Trim() {
    while (!FLimbs.empty() && FLimbs.back() == 0)
      FLimbs.pop_back();
  }

  std::vector<uint32_t> FLimbs;
};

}  // namespace

std::string FixedNotation(SoftExtended value, int decimals) {
  decimals = std::clamp(decimals, 0, 40);
  // The sign is kept even when the value rounds to zero, so -0.001 with no decimals gives -0.
  std::string text = value.Negative() ? "-" : "";
  const int biased = value.BiasedExponent();
  const uint64_t significand = value.Significand();
  if (value.IsNaN() || biased == SoftExtended::kInfinityOrNaNExponent)
    return text.append(value.IsNaN() ? "nan" : "inf");
  // |value| * 10^decimals = significand * 10^decimals * 2^exponent, rounded to an integer.
  const int exponent = std::max(biased, 1) - SoftExtended::kExponentBias - 63;
  // For 1.5 (significand 0xC000000000000000, exponent -63) with 2 decimals: 1.5 x 2^63 x 100
  // shifted right by 63 is 150, with nothing dropped, which is written as 1.50.
  TWideInteger scaled(significand);
  for (int k = 0; k < decimals; ++k)
    scaled.Multiply(10);
  if (exponent >= 0) {
    scaled.ShiftLeft(exponent);
  } else {
    const int compared = scaled.ShiftRightComparingHalf(-exponent);
    // Ties go to the even integer: 2.5 with no decimals gives 2.
    if (compared > 0 || (compared == 0 && scaled.Odd()))
      scaled.Increment();
  }
  const std::string digits = scaled.Decimal();
  // When there are fewer digits than decimals there is no whole part. 0.05 with 3 decimals scales
  // to 50, so 0 is written, then the point, one padding zero and 50: 0.050.
  const size_t whole = digits.size() > size_t(decimals) ? digits.size() - size_t(decimals) : 0;
  if (whole == 0)
    text.push_back('0');
  text.append(digits, 0, whole);
  if (decimals > 0) {
    text.push_back('.');
    text.append(size_t(decimals) - (digits.size() - whole), '0');
    text.append(digits, whole, std::string::npos);
  }
  return text;
}

}  // namespace cube
