#include "core/SceneGeometry.h"

#include <cmath>

namespace {

// The guard against a vanishing perspective denominator, compared in extended precision.
constexpr Extended kTinyDenominator = 1e-100L;
constexpr double kTinyReplacement = 1e-100;

constexpr Extended kEyeDistance = 500;
constexpr Extended kEyeHeight = 0;
constexpr Extended kScreenCentre = 200;

}  // namespace

TRotation RotationFor(int32_t X, int32_t Y, int32_t Z, Extended AngleStep) {
  const Extended ax = Extended(X) * AngleStep;
  const Extended ay = Extended(Y) * AngleStep;
  const Extended az = Extended(Z) * AngleStep;
  return {std::sin(ax), std::cos(ax), std::sin(ay), std::cos(ay), std::sin(az), std::cos(az)};
}

void Project(bool Persp, Extended x, Extended y, Extended z, Extended h, Extended d, Extended& u,
             Extended& v) {
  if (!Persp)
    return;                               // a parallel view along z
  double f = static_cast<double>(y + d);  // the extended sum, then rounded to a double
  if (std::fabs(Extended(f)) < kTinyDenominator)
    f = kTinyReplacement;
  u = (d * x) / Extended(f);
  v = (d * z + h * y) / Extended(f);
}

TTriangle2 ScreenTriangle(const TTriangle3& Model, const TRotation& R, bool Persp) {
  const auto [sx, cx, sy, cy, sz, cz] = R;
  TTriangle2 screen;
  for (int k = 0; k < 3; ++k) {
    const Extended X = Model[k].X, Y = Model[k].Y, Z = Model[k].Z;
    const Extended negX = Extended(-Model[k].X);
    // Written exactly as associated: a - b - c is (a - b) - c.
    const Extended xr = ((X * cy) * cz - Y * sy) - (Z * cy) * sz;
    const Extended yr =
        (((sx * sy) * cz + cx * sz) * negX - (Y * sx) * cy) - (cx * cz - (sx * sy) * sz) * Z;
    const Extended zr =
        ((sx * sz - (cx * sy) * cz) * X - (Y * cx) * cy) + ((cx * sy) * sz + sx * cz) * Z;
    Extended u = xr, v = yr;
    Project(Persp, xr, yr, zr, kEyeHeight, kEyeDistance, u, v);
    screen[k] = {Round(u + kScreenCentre), Round(v + kScreenCentre)};
  }
  return screen;
}
