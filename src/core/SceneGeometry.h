// From model triangles to screen triangles: rotation by the three slider angles, the optional
// perspective divide, rounding to pixels, and the facing test.
//
// Every formula keeps its association: each product, sum and difference is rounded to extended
// as it is formed, so regrouping (X*cy)*cz as X*(cy*cz) would move pixels.
#pragma once

#include <array>
#include <cstdint>

#include "core/CubeModel.h"
#include "core/Geometry.h"
#include "number/ExtendedLiteral.h"
#include "number/ExtendedReal.h"

namespace cube {

// A full turn of a slider as the program has always written it: the extended nearest to the
// decimal 6.2831852, slightly less than 2 pi.
inline constexpr Extended kFullTurn = ExtendedOf(6.2831852_ext);

// Radians per slider step for a slider of the given maximum.
constexpr Extended AngleStepFor(int32_t SliderMax) {
  return kFullTurn / Extended(SliderMax);
}

// Slider positions and switches that decide a frame's picture.
struct TSceneSettings {
  int32_t X = 0, Y = 0, Z = 0;  // rotation slider positions
  bool Mesh = true;
  bool Textured = false;
  bool Persp = false;
};

// The sines and cosines of one frame's three angles.
struct TRotation {
  Extended sx, cx, sy, cy, sz, cz;
};

// The sines and cosines come from SliderSineTable.h, which holds those of the sliders of 360
// steps (the window's): other steps or positions outside 0 to 360 throw std::domain_error.
TRotation RotationFor(int32_t X, int32_t Y, int32_t Z, Extended AngleStep);

// Model point -> rotated, projected, rounded screen point (origin at pixel (200, 200)).
TPoint2 ScreenPoint(const TPoint3& Model, const TRotation& R, bool Persp);

// The same for the three points of a triangle.
TTriangle2 ScreenTriangle(const TTriangle3& Model, const TRotation& R, bool Persp);

// The screen triangles of a whole model, each distinct point worked out once.
std::array<TTriangle2, kCubeTriangles> ScreenTriangles(const TCubeModel& Model, const TRotation& R,
                                                       bool Persp);

// Positive exactly when the screen triangle runs counter-clockwise (Y points down).
inline int32_t FacingValue(const TTriangle2& P) {
  return (P[1].Y - P[0].Y) * (P[2].X - P[0].X) - (P[1].X - P[0].X) * (P[2].Y - P[0].Y);
}

}  // namespace cube

// The perspective divide, when Persp is on: u := d*x / f, v := (d*z + h*y) / f with
// f = y + d held as a double and kept away from zero. Otherwise u and v are left alone.
void Project(bool Persp, Extended x, Extended y, Extended z, Extended h, Extended d, Extended& u,
             Extended& v);
