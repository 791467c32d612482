#include "core/SceneGeometry.h"

#include <stdexcept>
#include <string>

#include "number/SliderSineTable.h"

namespace {

// The guard against a vanishing perspective denominator, compared in extended precision.
constexpr Extended kTinyDenominator = ExtendedOf(1e-100_ext);
constexpr double kTinyReplacement = 1e-100;

}  // namespace

void Project(bool Persp, Extended x, Extended y, Extended z, Extended h, Extended d, Extended& u,
             Extended& v) {
  if (!Persp)
    return;                               // a parallel view along z
  double f = static_cast<double>(y + d);  // the extended sum, then rounded to a double
  if (Abs(Extended(f)) < kTinyDenominator)
    f = kTinyReplacement;
  u = (d * x) / Extended(f);
  v = (d * z + h * y) / Extended(f);
}

namespace cube {

namespace {

constexpr Extended kEyeDistance = 500;
constexpr Extended kEyeHeight = 0;
constexpr Extended kScreenCentre = 200;

constexpr Extended kSliderStep = AngleStepFor(kSliderSinePositions - 1);

void SineAndCosine(int32_t Position, Extended AngleStep, Extended& Sin, Extended& Cos) {
  if (AngleStep != kSliderStep || Position < 0 || Position >= kSliderSinePositions)
    throw std::domain_error("no sine for slider position " + std::to_string(Position) +
                            " at this angle step");
  Sin = ExtendedOf(kSliderSines[Position].Sin);
  Cos = ExtendedOf(kSliderSines[Position].Cos);
}

}  // namespace

TRotation RotationFor(int32_t X, int32_t Y, int32_t Z, Extended AngleStep) {
  TRotation r;
  SineAndCosine(X, AngleStep, r.sx, r.cx);
  SineAndCosine(Y, AngleStep, r.sy, r.cy);
  SineAndCosine(Z, AngleStep, r.sz, r.cz);
  return r;
}

TPoint2 ScreenPoint(const TPoint3& Model, const TRotation& R, bool Persp) {
  const auto [sx, cx, sy, cy, sz, cz] = R;
  const Extended X = Model.X, Y = Model.Y, Z = Model.Z;
  const Extended negX = Extended(-Model.X);
  // Written exactly as associated: a - b - c is (a - b) - c.
  const Extended xr = ((X * cy) * cz - Y * sy) - (Z * cy) * sz;
  const Extended yr =
      (((sx * sy) * cz + cx * sz) * negX - (Y * sx) * cy) - (cx * cz - (sx * sy) * sz) * Z;
  const Extended zr =
      ((sx * sz - (cx * sy) * cz) * X - (Y * cx) * cy) + ((cx * sy) * sz + sx * cz) * Z;
  Extended u = xr, v = yr;
  Project(Persp, xr, yr, zr, kEyeHeight, kEyeDistance, u, v);
  return {Round(u + kScreenCentre), Round(v + kScreenCentre)};
}

TTriangle2 ScreenTriangle(const TTriangle3& Model, const TRotation& R, bool Persp) {
  return {ScreenPoint(Model[0], R, Persp), ScreenPoint(Model[1], R, Persp),
          ScreenPoint(Model[2], R, Persp)};
}

std::array<TTriangle2, kCubeTriangles> ScreenTriangles(const TCubeModel& Model, const TRotation& R,
                                                       bool Persp) {
  // The twelve triangles share the cube's eight corners: each distinct model point is turned
  // and projected once, which gives it the same screen point every time.
  TPoint3 seen[3 * kCubeTriangles];
  TPoint2 screen[3 * kCubeTriangles];
  int32_t seenCount = 0;
  std::array<TTriangle2, kCubeTriangles> triangles;
  for (int32_t i = 0; i < kCubeTriangles; ++i)
    for (int32_t k = 0; k < 3; ++k) {
      const TPoint3& p = Model[i][k];
      int32_t j = 0;
      while (j < seenCount && seen[j] != p)
        ++j;
      if (j == seenCount) {
        seen[j] = p;
        screen[j] = ScreenPoint(p, R, Persp);
        ++seenCount;
      }
      triangles[i][k] = screen[j];
    }
  return triangles;
}

}  // namespace cube
