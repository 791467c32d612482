// The caption text of a frame rate.
#pragma once

#include <string>
#include <string_view>

#include "number/ExtendedReal.h"

namespace cube {

// "%f FPS" with exactly two decimals, rounded, no thousands separators, and DecimalSeparator
// between the whole and the fractional part ('.' when it is empty). Not affected by the C
// library's locale.
std::string FormatFrameRate(Extended FramesPerSecond, std::string_view DecimalSeparator);

}  // namespace cube
