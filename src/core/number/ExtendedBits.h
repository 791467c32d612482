// The fields of an Extended as the x87 stores it, for code that reasons about its exact value:
// a 64-bit significand whose leading bit is explicit, then 15 bits of biased exponent and the
// sign. A finite non-zero value is Significand x 2^(BiasedExponent - kExponentBias - 63).
#pragma once

#include <cstdint>
#include <cstring>

#include "core/number/ExtendedReal.h"

namespace cube {

struct TExtendedBits {
  static constexpr int kExponentBias = 16383;
  static constexpr int kInfinityOrNaN = 0x7FFF;  // the biased exponent of both

  uint64_t Significand;
  int BiasedExponent;
  bool Negative;
};

inline TExtendedBits BitsOf(Extended Value) {
  uint64_t significand;
  uint16_t signAndExponent;
  std::memcpy(&significand, &Value, sizeof significand);
  std::memcpy(&signAndExponent, reinterpret_cast<const char*>(&Value) + sizeof significand,
              sizeof signAndExponent);
  return {significand, signAndExponent & 0x7FFF, (signAndExponent >> 15) != 0};
}

}  // namespace cube
