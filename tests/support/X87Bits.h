// The 80 bits of the software extended real compared, and copied to and from the x87's long
// double (the copies on x86-64 only: elsewhere long double has another layout).
#pragma once

#include <cstdint>
#include <cstring>

#include "number/SoftExtended.h"

namespace cube {

inline long double X87Of(SoftExtended x) {
  long double h = 0;
  const uint64_t significand = x.Significand();
  const uint16_t top = x.SignAndExponent();
  std::memcpy(&h, &significand, 8);
  std::memcpy(reinterpret_cast<char*>(&h) + 8, &top, 2);
  return h;
}

inline SoftExtended SoftOfX87(long double h) {
  uint64_t significand;
  uint16_t top;
  std::memcpy(&significand, &h, 8);
  std::memcpy(&top, reinterpret_cast<const char*>(&h) + 8, 2);
  return SoftExtended::FromBits(top, significand);
}

constexpr bool SameBits(SoftExtended a, SoftExtended b) {
  return a.SignAndExponent() == b.SignAndExponent() && a.Significand() == b.Significand();
}

}  // namespace cube
