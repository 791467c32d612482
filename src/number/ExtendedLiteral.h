// Decimal numbers read exactly into the software extended real, at compile time when they are
// constants: 6.2831852_ext is the extended nearest to the decimal 6.2831852 (ties to even), the
// value a long double literal has on x86-64, on every host. A long double literal itself would
// be another number where long double is wider.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

#include "number/SoftExtended.h"

namespace cube::extended_literal_detail {

// An unsigned integer of up to 16,640 bits: enough for every decimal of up to kMaxDigits
// significant digits whose value is not beyond the extended range.
class TBigNumber {
 public:
  static constexpr int kLimbs = 520;

  constexpr bool IsZero() const { return FSize == 0; }

  constexpr int BitLength() const {
    return FSize == 0 ? 0 : 32 * (FSize - 1) + std::bit_width(FLimbs[FSize - 1]);
  }

  constexpr bool Bit(int i) const { return ((FLimbs[i / 32] >> (i % 32)) & 1) != 0; }

  // *this * factor + addend; false when it no longer fits.
  constexpr bool MultiplyAdd(uint32_t factor, uint32_t addend) {
    uint64_t carry = addend;
    for (int i = 0; i < FSize; ++i) {
      const uint64_t product = uint64_t{FLimbs[i]} * factor + carry;
      FLimbs[i] = uint32_t(product);
      carry = product >> 32;
    }
    if (carry != 0) {
      if (FSize == kLimbs)
        return false;
      FLimbs[FSize++] = uint32_t(carry);
    }
    return true;
  }

  // *this * 5^n, thirteen factors at a time (5^13 < 2^32); false when it no longer fits.
  constexpr bool MultiplyByPowerOfFive(int n) {
    for (; n >= 13; n -= 13)
      if (!MultiplyAdd(1220703125, 0))
        return false;
    uint32_t rest = 1;
    for (; n > 0; --n)
      rest *= 5;
    return MultiplyAdd(rest, 0);
  }

  // *this * 2^bits; false when it no longer fits.
  constexpr bool ShiftLeft(int bits) {
    if (FSize == 0)
      return true;
    if (BitLength() + bits > 32 * kLimbs)
      return false;
    const int limbs = bits / 32, rest = bits % 32;
    const int size = FSize + limbs + 1;
    for (int i = size - 1; i >= 0; --i) {
      const int from = i - limbs;
      const uint32_t high = from >= 0 && from < FSize ? FLimbs[from] : 0;
      const uint32_t low = from - 1 >= 0 && from - 1 < FSize ? FLimbs[from - 1] : 0;
      FLimbs[i] = rest == 0 ? high : (high << rest) | (low >> (32 - rest));
    }
    FSize = size;
    Trim();
    return true;
  }

  // floor(*this / 2^bits), with whether anything non-zero was dropped.
  constexpr TBigNumber ShiftedRight(int bits, bool& dropped) const {
    TBigNumber r;
    const int limbs = bits / 32, rest = bits % 32;
    dropped = false;
    for (int i = 0; i < limbs && i < FSize; ++i)
      dropped = dropped || FLimbs[i] != 0;
    if (rest != 0 && limbs < FSize)
      dropped = dropped || (FLimbs[limbs] & ((uint32_t{1} << rest) - 1)) != 0;
    for (int i = 0; i + limbs < FSize; ++i) {
      const uint32_t low = FLimbs[i + limbs];
      const uint32_t high = i + limbs + 1 < FSize ? FLimbs[i + limbs + 1] : 0;
      r.FLimbs[i] = rest == 0 ? low : (low >> rest) | (high << (32 - rest));
    }
    r.FSize = FSize - limbs > 0 ? FSize - limbs : 0;
    r.Trim();
    return r;
  }

  constexpr bool operator<(const TBigNumber& other) const {
    if (FSize != other.FSize)
      return FSize < other.FSize;
    for (int i = FSize - 1; i >= 0; --i)
      if (FLimbs[i] != other.FLimbs[i])
        return FLimbs[i] < other.FLimbs[i];
    return false;
  }

  // *this - other, for other <= *this.
  constexpr void Subtract(const TBigNumber& other) {
    int64_t borrow = 0;
    for (int i = 0; i < FSize; ++i) {
      int64_t d = int64_t{FLimbs[i]} - (i < other.FSize ? other.FLimbs[i] : 0) - borrow;
      borrow = d < 0;
      FLimbs[i] = uint32_t(d + (borrow << 32));
    }
    Trim();
  }

  // The bits from 'from' up, at most 128 of them.
  constexpr soft_extended_detail::Wide Bits(int from) const {
    soft_extended_detail::Wide r = 0;
    for (int i = BitLength() - 1; i >= from; --i)
      r = (r << 1) | (Bit(i) ? 1 : 0);
    return r;
  }

 private:
  constexpr void Trim() {
    while (FSize > 0 && FLimbs[FSize - 1] == 0)
      --FSize;
  }

  uint32_t FLimbs[kLimbs] = {};
  int FSize = 0;
};

inline constexpr int kMaxDigits = 100;

}  // namespace cube::extended_literal_detail

// The extended nearest to a decimal written as digits with an optional point and an optional
// exponent (e or E, with an optional sign), digit separators (') allowed, no sign of its own;
// infinity beyond the largest finite, 0 below half the smallest subnormal. Nothing for other
// text, or for more than kMaxDigits significant digits.
constexpr std::optional<cube::SoftExtended> ExtendedFromDecimal(std::string_view text) {
  using cube::extended_literal_detail::kMaxDigits;
  using cube::extended_literal_detail::TBigNumber;
  TBigNumber digits;
  int count = 0;     // significant digits taken
  int exponent = 0;  // of ten, for the last digit taken
  bool any = false, point = false;
  size_t i = 0;
  for (; i < text.size(); ++i) {
    const char c = text[i];
    if (c == '\'')
      continue;
    if (c == '.' && !point) {
      point = true;
      continue;
    }
    if (c < '0' || c > '9')
      break;
    any = true;
    if (count == 0 && c == '0') {  // a leading zero
      exponent -= point;
      continue;
    }
    if (++count > kMaxDigits)
      return std::nullopt;
    digits.MultiplyAdd(10, uint32_t(c - '0'));
    exponent -= point;
  }
  if (!any)
    return std::nullopt;
  if (i < text.size()) {
    if (text[i] != 'e' && text[i] != 'E')
      return std::nullopt;
    ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-'))
      negative = text[i++] == '-';
    int written = 0;
    bool anyExponent = false;
    for (; i < text.size(); ++i) {
      const char c = text[i];
      if (c == '\'')
        continue;
      if (c < '0' || c > '9')
        return std::nullopt;
      anyExponent = true;
      if (written < 100000)
        written = written * 10 + (c - '0');
    }
    if (!anyExponent)
      return std::nullopt;
    exponent += negative ? -written : written;
  }
  if (digits.IsZero())
    return cube::SoftExtended();
  // The value lies in [10^top, 10^(top + 1)): beyond 1.19e4932 it is infinite, below half the
  // smallest subnormal (1.8e-4951) it is 0.
  const int top = exponent + count - 1;
  if (top > 4932)
    return cube::SoftExtended::Infinity();
  if (top < -4952)
    return cube::SoftExtended();
  // digits * 10^exponent = digits * 5^exponent * 2^exponent.
  if (exponent >= 0) {
    digits.MultiplyByPowerOfFive(exponent);
    const int shift = digits.BitLength() > 128 ? digits.BitLength() - 128 : 0;
    bool sticky = false;
    const TBigNumber low = digits.ShiftedRight(shift, sticky);
    return cube::SoftExtended::Nearest(false, exponent + shift, low.Bits(0), sticky);
  }
  // digits / 5^k * 2^-k: a quotient of 127 or 128 bits and whether a remainder is left.
  TBigNumber divisor;
  divisor.MultiplyAdd(1, 1);
  divisor.MultiplyByPowerOfFive(-exponent);
  // The dividend gets 127 bits more than the divisor; bits dropped from a longer one only
  // count as a remainder, as they would in the full division.
  const int shift = divisor.BitLength() - digits.BitLength() + 127;
  bool dropped = false;
  if (shift > 0)
    digits.ShiftLeft(shift);
  else
    digits = digits.ShiftedRight(-shift, dropped);
  // Long division, one quotient bit at a time after the divisor's length of leading bits.
  const int leading = divisor.BitLength() - 1;
  bool ignored = false;
  TBigNumber remainder = digits.ShiftedRight(digits.BitLength() - leading, ignored);
  cube::soft_extended_detail::Wide quotient = 0;
  for (int bit = digits.BitLength() - leading - 1; bit >= 0; --bit) {
    remainder.ShiftLeft(1);
    if (digits.Bit(bit))
      remainder.MultiplyAdd(1, 1);
    quotient <<= 1;
    if (!(remainder < divisor)) {
      remainder.Subtract(divisor);
      quotient |= 1;
    }
  }
  return cube::SoftExtended::Nearest(false, exponent - shift, quotient,
                                     dropped || !remainder.IsZero());
}

// 6.2831852_ext: a decimal constant as the extended nearest to it. Not a number: no constant.
consteval cube::SoftExtended operator""_ext(const char* text) {
  const std::optional<cube::SoftExtended> value = ExtendedFromDecimal(text);
  if (!value)
    throw "not a decimal number the extended literal reads";
  return *value;
}
