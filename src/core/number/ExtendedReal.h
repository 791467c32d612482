// The renderer's real type, its rounding to integers, and the floating-point unit's mode.
//
// Every real value of the renderer is an 80-bit x87 extended: a 64-bit significand, rounded to
// nearest with ties to even after every operation. The pixels depend on it, so the build refuses
// any other long double. Everything that depends on how an Extended is represented or computed
// lives in this folder (core/number/).
#pragma once

#include <cfloat>
#include <cstdint>

static_assert(LDBL_MANT_DIG == 64, "long double must be the x87 80-bit extended type");

using Extended = long double;

// Nearest int32 with exact halves going to the even neighbour: Round(2.5) = 2, Round(-2.5) = -2.
// FIST rounds in the x87's current mode, which stays round-to-nearest for the whole run; it does
// not pop, so the value stays on the stack for the caller's next use. Out-of-range values give
// INT32_MIN (the x87's integer indefinite), never undefined behaviour.
inline int32_t Round(Extended value) {
  int32_t result;
  asm("fistl %0" : "=m"(result) : "t"(value));
  return result;
}

namespace cube {

// The x87 control word the renderer relies on: 64-bit precision, round to nearest, every
// exception masked (the renderer guards its own divisions).
inline constexpr uint16_t kExtendedControlWord = 0x037F;

inline uint16_t ReadX87ControlWord() {
  uint16_t word;
  asm volatile("fnstcw %0" : "=m"(word));
  return word;
}

// Sets precision and rounding for the whole run. Every entry point (the program, the tool, the
// test and benchmark programs) calls it first: a library that left the unit in another mode
// would otherwise change pixels silently.
inline void SetExtendedPrecision() {
  uint16_t word = kExtendedControlWord;
  asm volatile("fldcw %0" : : "m"(word));
}

}  // namespace cube
