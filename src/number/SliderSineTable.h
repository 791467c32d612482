// The sines and cosines of the rotation sliders' angles, as exact 80-bit values.
//
// A slider of 360 steps turns by 6.2831852 / 360 radians per step (both extended, the quotient
// rounded to extended), and position p by p times that step, the product rounded to extended.
// The table holds the sine and cosine of every such angle exactly as the C library's
// extended sinl and cosl give them on x86-64 (not always the correctly rounded ones), so that
// every host draws the same pixels without a library of its own.
#pragma once

#include <cstdint>

#include "number/SoftExtended.h"

struct TSliderSineCosine {
  cube::SoftExtended Sin, Cos;
};

inline constexpr int32_t kSliderSinePositions = 361;

// Indexed by slider position, 0 to 360.
extern const TSliderSineCosine kSliderSines[kSliderSinePositions];
