// The 80-bit extended real in software: a sign, a 15-bit biased exponent and a 64-bit
// significand with an explicit integer bit, with the results of the x87 floating-point unit
// under the renderer's control word 0x037F (64-bit precision, round to nearest with ties to
// even, every exception masked), on any host with a 128-bit integer type.
//
// Covered, bit for bit:
// - conversion from every integer type (exact) and from double (exact; a signalling NaN comes
//   back quiet); conversion to double, rounded to nearest even, with double's subnormals,
//   overflow to infinity and quieted NaNs;
// - +, -, *, / rounded once to nearest even, including subnormal results (rounded at their own
//   precision, not twice), overflow to infinity, signed zeros, x / 0 = infinity, and the
//   invalid cases (inf - inf, 0 * inf, 0 / 0, inf / inf) giving the default NaN
//   0xFFFF C000000000000000;
// - NaN operands: a signalling NaN is quieted; of two NaNs a quiet one wins over a signalling
//   one, then the larger significand, then the positive sign;
// - the comparisons, unordered for NaNs, +0 == -0; negation and Abs flip or clear the sign only;
// - Round: the nearest int32, ties to even, and INT32_MIN (the integer indefinite) for NaNs,
//   infinities and everything that rounds outside the int32 range.
//
// Operands the x87 calls unsupported (an exponent other than 0 with a clear integer bit:
// unnormals, pseudo-infinities, pseudo-NaNs) give the default NaN in arithmetic and in the
// conversion to double, compare unordered and round to INT32_MIN, as on the x87; pseudo-
// subnormals (exponent 0, integer bit set) are read as the x87 reads them. The renderer meets
// none of these: no operation here produces them, only FromBits can.
//
// Outside its use, and not provided: exception flags and traps (the renderer's control word
// masks them all), other rounding modes and precisions, remainder, square root, the
// transcendental functions (the sliders' sines come from SliderSineTable.h), and conversion
// from long double, whose format differs between hosts: write a constant as the double it is,
// as a decimal with ExtendedLiteral.h, or with FromBits. FixedNotation.h writes values out.
// The reasoning behind the rounding is in docs/soft-extended.md.
#pragma once

#include <iosfwd>

#include "number/SoftExtendedArithmetic.h"
#include "number/SoftExtendedConversions.h"
#include "number/SoftExtendedFormat.h"

namespace cube {

// The 80 bits in hexadecimal and the value to about 20 digits, for messages.
std::ostream& operator<<(std::ostream& out, SoftExtended value);

}  // namespace cube
