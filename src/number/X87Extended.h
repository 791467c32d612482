// The x87's long double as the renderer's Extended, on x86-64 (included by ExtendedReal.h).
#pragma once

#include <bit>
#include <cfloat>
#include <cstdint>

#include "number/SoftExtended.h"

#if !defined(__x86_64__) || LDBL_MANT_DIG != 64
#error "long double is not the x87's 80-bit type here: configure with -DCUBE_SOFT_EXTENDED=ON"
#endif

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

constexpr Extended Abs(Extended value) {
  return __builtin_fabsl(value);
}

namespace cube::x87_extended_detail {

// How the x87 stores its 80 bits in a long double of 16 bytes.
struct TLayout {
  uint64_t Significand;
  uint16_t SignAndExponent;
  unsigned char Unused[6];
};
static_assert(sizeof(TLayout) == sizeof(long double));

}  // namespace cube::x87_extended_detail

inline cube::SoftExtended SoftOf(Extended Value) {
  const auto layout = std::bit_cast<cube::x87_extended_detail::TLayout>(Value);
  return cube::SoftExtended::FromBits(layout.SignAndExponent, layout.Significand);
}

constexpr Extended ExtendedOf(cube::SoftExtended Value) {
  return std::bit_cast<Extended>(
      cube::x87_extended_detail::TLayout{Value.Significand(), Value.SignAndExponent(), {}});
}

namespace cube {

// Inside cube the software type's Round, declared there, would hide this one.
using ::Round;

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
//
// The control word belongs to a thread, and a new thread starts with whatever its system gives
// it: on Windows (MinGW-w64) the main thread starts at 0x037F, and so does a std::thread (the
// thread library resets the unit), but one made with plain CreateThread starts at 0x027F, 53-bit
// precision. So every thread that computes Extendeds calls this first, too. The renderer makes no
// threads of its own today.
inline void SetExtendedPrecision() {
  uint16_t word = kExtendedControlWord;
  asm volatile("fldcw %0" : : "m"(word));
}

}  // namespace cube
