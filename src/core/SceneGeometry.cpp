#include "core/SceneGeometry.h"

#include <cmath>

namespace {

// The guard against a vanishing perspective denominator, compared in extended precision.
constexpr Extended kTinyDenominator = 1e-100L;
constexpr double kTinyReplacement = 1e-100;

}  // namespace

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

namespace cube {

namespace {

constexpr Extended kEyeDistance = 500;
constexpr Extended kEyeHeight = 0;
constexpr Extended kScreenCentre = 200;

// The sine and cosine of every position of a 360-step slider, worked out once by the same
// extended operations as for any position: a frame then takes its three pairs from the table
// instead of three argument reductions of the library's sine (half a microsecond).
class TSliderAngles {
 public:
  static constexpr int32_t kPositions = 361;

  TSliderAngles() : FStep(AngleStepFor(kPositions - 1)) {
    for (int32_t p = 0; p < kPositions; ++p) {
      const Extended angle = Extended(p) * FStep;
      FSin[p] = std::sin(angle);
      FCos[p] = std::cos(angle);
    }
  }

  // Into Sin and Cos for position P at AngleStep; false where the table does not hold them.
  bool Find(int32_t P, Extended AngleStep, Extended& Sin, Extended& Cos) const {
    if (AngleStep != FStep || P < 0 || P >= kPositions)
      return false;
    Sin = FSin[P];
    Cos = FCos[P];
    return true;
  }

 private:
  Extended FStep;
  Extended FSin[kPositions], FCos[kPositions];
};

void SineAndCosine(int32_t Position, Extended AngleStep, Extended& Sin, Extended& Cos) {
  static const TSliderAngles table;
  if (table.Find(Position, AngleStep, Sin, Cos))
    return;
  const Extended angle = Extended(Position) * AngleStep;
  Sin = std::sin(angle);
  Cos = std::cos(angle);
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
