/*
 * Writes a software extended real to a stream as its top 16 bits and significand in hexadecimal,
 * then its value as a double.
 */
#include "number/SoftExtended.h"

#include <cstdio>
#include <ostream>

namespace cube {

std::ostream& operator<<(std::ostream& out, SoftExtended value) {
  char text[64];
  // The double is the extended rounded to nearest even, so its 17 digits show that double, not the
  // exact extended value.
  std::snprintf(text, sizeof text, "%04X %016llX (%.17g)", unsigned(value.SignAndExponent()),
                static_cast<unsigned long long>(value.Significand()), static_cast<double>(value));
  return out << text;
}

}  // namespace cube
