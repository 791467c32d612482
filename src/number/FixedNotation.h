// The software extended real written in fixed notation, exactly: what the C library's "%.*Lf"
// writes for the same 80-bit value on x86-64, independent of the locale ('.' as the point).
#pragma once

#include <string>

#include "number/SoftExtended.h"

// The value rounded to the given number of decimals (0 to 40), ties to even on the exact
// binary value, with every digit of the whole part, a '-' for any negative value (also one
// that rounds to zero, and -0), and "inf", "-inf", "nan" or "-nan" for the others.
namespace cube {

std::string FixedNotation(SoftExtended value, int decimals);

}  // namespace cube
