#include "core/FrameRate.h"

#include <cstdint>

#include "number/FixedNotation.h"

namespace cube {
namespace {

// |Value| * 100 rounded to the nearest integer, ties to even, as printf rounds the exact binary
// value to two decimals: exactly, from the 64-bit significand. False for values it does not
// cover (not finite, or 2^53 and more), which the general fixed notation writes instead.
bool HundredthsOf(Extended Value, uint64_t& Hundredths, bool& Negative) {
  const SoftExtended value = SoftOf(Value);
  const int exponent = value.BiasedExponent() - SoftExtended::kExponentBias;
  Negative = value.Negative();
  if (value.BiasedExponent() == SoftExtended::kInfinityOrNaNExponent || exponent >= 53)
    return false;
  // Value = significand * 2^-shift.
  const int shift = 63 - exponent;
  const unsigned __int128 scaled = static_cast<unsigned __int128>(value.Significand()) * 100;
  if (shift >= 128) {  // far below a hundredth
    Hundredths = 0;
    return true;
  }
  const uint64_t whole = uint64_t(scaled >> shift);
  const unsigned __int128 rest = scaled & ((static_cast<unsigned __int128>(1) << shift) - 1);
  const unsigned __int128 half = static_cast<unsigned __int128>(1) << (shift - 1);
  Hundredths = whole + (rest > half || (rest == half && (whole & 1)));
  return true;
}

}  // namespace

std::string FormatFrameRate(Extended FramesPerSecond, std::string_view DecimalSeparator) {
  const std::string_view point = DecimalSeparator.empty() ? "." : DecimalSeparator;
  uint64_t hundredths;
  bool negative;
  if (HundredthsOf(FramesPerSecond, hundredths, negative)) {
    // The whole part's digits from the last one (at least one digit), then the two decimals.
    char digits[24];
    char* first = digits + sizeof digits;
    uint64_t whole = hundredths / 100;
    const unsigned fraction = unsigned(hundredths % 100);
    do {
      *--first = char('0' + whole % 10);
      whole /= 10;
    } while (whole != 0);
    std::string text;
    if (negative)
      text += '-';
    text.append(first, digits + sizeof digits);
    text += point;
    const char decimals[] = {char('0' + fraction / 10), char('0' + fraction % 10)};
    text.append(decimals, 2);
    text += " FPS";
    return text;
  }
  std::string text = FixedNotation(SoftOf(FramesPerSecond), 2);
  if (const size_t at = text.find('.'); at != std::string::npos)
    text.replace(at, 1, point);
  return text + " FPS";
}

}  // namespace cube
