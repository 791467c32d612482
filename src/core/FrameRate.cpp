#include "core/FrameRate.h"

#include <charconv>

std::string FormatFrameRate(Extended FramesPerSecond, std::string_view DecimalSeparator) {
  char digits[64];
  const auto [end, error] =
      std::to_chars(digits, digits + sizeof digits, FramesPerSecond, std::chars_format::fixed, 2);
  std::string text(digits, error == std::errc() ? end : digits);
  if (const size_t point = text.find('.'); point != std::string::npos)
    text.replace(point, 1, DecimalSeparator.empty() ? "." : DecimalSeparator);
  return text + " FPS";
}
