// The renderer's real type, its rounding to integers, and the floating-point unit's mode.
//
// Every real value of the renderer is an 80-bit extended: a 64-bit significand, rounded to
// nearest with ties to even after every operation. The pixels depend on it. On x86-64 it is the
// x87's long double (X87Extended.h); elsewhere, and on x86-64 when the build asks for it
// (CUBE_SOFT_EXTENDED), it is the same format in software (SoftExtended.h), whose results are
// the x87's bit for bit. Everything that depends on how an Extended is represented or computed
// lives in this folder (number/).
//
// Both give: Round(Extended) -> int32_t, Abs(Extended), SoftOf(Extended) (the same 80 bits as
// a cube::SoftExtended, for code that reads the fields), ExtendedOf(SoftExtended) (constants
// written with ExtendedLiteral.h or FromBits), and cube::SetExtendedPrecision().
#pragma once

#include "number/SoftExtended.h"

#if CUBE_SOFT_EXTENDED

using Extended = cube::SoftExtended;

constexpr cube::SoftExtended SoftOf(Extended Value) {
  return Value;
}

constexpr Extended ExtendedOf(cube::SoftExtended Value) {
  return Value;
}

namespace cube {

// Nothing to set: the software type rounds the same under every mode of the processor.
inline void SetExtendedPrecision() {}

}  // namespace cube

#else

#include "number/X87Extended.h"

#endif
