// Rotation, projection and rounding of the cube to screen triangles, and the facing test.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <map>

#include "core/SceneGeometry.h"

using namespace cube;

namespace {

// Screen triangles of every model triangle that faces the viewer, by index.
std::map<int, TTriangle2> Visible(int32_t x, int32_t y, int32_t z, bool persp) {
  TCubeModel model;
  BuildCubeModel(model);
  const TRotation r = RotationFor(x, y, z, AngleStepFor(360));
  std::map<int, TTriangle2> out;
  for (int i = 0; i < kCubeTriangles; ++i) {
    const TTriangle2 t = ScreenTriangle(model[i], r, persp);
    if (FacingValue(t) > 0)
      out[i] = t;
  }
  return out;
}

}  // namespace

TEST(SceneGeometry, AngleStepIsTheExtendedQuotientOfTheDecimalTurn) {
  EXPECT_EQ(AngleStepFor(360), 6.2831852L / 360.0L);
  EXPECT_LT(kFullTurn, 6.283185307179586477L);  // deliberately short of 2 pi
  EXPECT_NEAR(double(6.283185307179586477L - kFullTurn), 1.07e-7, 0.01e-7);
}

// Every position's sines and cosines are those of its extended angle, bit for bit, whether a
// frame takes them from the slider table or works them out (other steps, other positions).
TEST(SceneGeometry, RotationHoldsTheSineAndCosineOfEachAngle) {
  const auto expectExact = [](int32_t p, Extended step, Extended sine, Extended cosine) {
    const Extended angle = Extended(p) * step;
    const Extended s = std::sin(angle), c = std::cos(angle);
    EXPECT_EQ(0, std::memcmp(&sine, &s, 10)) << p;
    EXPECT_EQ(0, std::memcmp(&cosine, &c, 10)) << p;
  };
  for (const Extended step : {AngleStepFor(360), AngleStepFor(100)})
    for (int32_t p = -2; p <= 362; ++p) {
      const TRotation r = RotationFor(p, 360 - p, p / 2, step);
      expectExact(p, step, r.sx, r.cx);
      expectExact(360 - p, step, r.sy, r.cy);
      expectExact(p / 2, step, r.sz, r.cz);
    }
}

// A whole model at once gives each triangle what it gives alone, shared corners or not.
TEST(SceneGeometry, ScreenTrianglesOfAModelAreThoseOfEachTriangle) {
  TCubeModel cube, loose;
  BuildCubeModel(cube);
  for (int i = 0; i < kCubeTriangles; ++i)  // no point shared, and one repeated in a triangle
    loose[i] = {{{i, 2 * i, -i}, {100 - i, 3, 7 * i}, {i, 2 * i, -i}}};
  for (const TCubeModel* model : {&cube, &loose})
    for (const bool persp : {false, true})
      for (int32_t pose = 0; pose <= 360; pose += 7) {
        const TRotation r = RotationFor(pose, (pose * 3) % 361, 360 - pose, AngleStepFor(360));
        const auto all = ScreenTriangles(*model, r, persp);
        for (int i = 0; i < kCubeTriangles; ++i)
          ASSERT_EQ(all[i], ScreenTriangle((*model)[i], r, persp)) << pose << " " << i;
      }
}

TEST(SceneGeometry, KnownPoses) {
  struct Case {
    int32_t x, y, z;
    bool persp;
    std::map<int, TTriangle2> visible;
  };
  const Case cases[] = {
      {0,
       0,
       0,
       false,
       {{4, {{{120, 280}, {280, 280}, {280, 120}}}}, {5, {{{280, 120}, {120, 120}, {120, 280}}}}}},
      {0,
       0,
       0,
       true,
       {{2, {{{105, 295}, {295, 295}, {295, 105}}}}, {3, {{{295, 105}, {105, 105}, {105, 295}}}}}},
      {30,
       60,
       90,
       false,
       {{2, {{{229, 324}, {229, 185}, {91, 145}}}},
        {3, {{{91, 145}, {91, 284}, {229, 324}}}},
        {4, {{{309, 255}, {309, 116}, {229, 185}}}},
        {5, {{{229, 185}, {229, 324}, {309, 255}}}},
        {6, {{{309, 116}, {171, 76}, {91, 145}}}},
        {7, {{{91, 145}, {229, 185}, {309, 116}}}}}},
      {30,
       60,
       90,
       true,
       {{0, {{{299, 141}, {172, 69}, {161, 127}}}},
        {1, {{{161, 127}, {331, 218}, {299, 141}}}},
        {6, {{{331, 218}, {161, 127}, {77, 273}}}},
        {7, {{{77, 273}, {230, 339}, {331, 218}}}},
        {8, {{{161, 127}, {172, 69}, {106, 187}}}},
        {9, {{{106, 187}, {77, 273}, {161, 127}}}}}},
  };
  for (const Case& c : cases) {
    const auto got = Visible(c.x, c.y, c.z, c.persp);
    EXPECT_EQ(got.size(), c.visible.size()) << c.x << "/" << c.y << "/" << c.z << " " << c.persp;
    for (const auto& [i, t] : c.visible) {
      ASSERT_TRUE(got.count(i)) << "triangle " << i << " not drawn";
      EXPECT_EQ(got.at(i), t) << "triangle " << i << (c.persp ? " persp" : " parallel");
    }
  }
}

TEST(SceneGeometry, AtZeroTheSideFacesAreEdgeOnAndTheBackFacesAway) {
  TCubeModel model;
  BuildCubeModel(model);
  const TRotation r = RotationFor(0, 0, 0, AngleStepFor(360));
  for (int i : {0, 1, 2, 3, 6, 7, 10, 11})
    EXPECT_EQ(FacingValue(ScreenTriangle(model[i], r, false)), 0) << i;
  for (int i : {8, 9})
    EXPECT_LT(FacingValue(ScreenTriangle(model[i], r, false)), 0) << i;
}

TEST(SceneGeometry, PositionThreeSixtyLooksLikeZeroButIsNotAFullTurn) {
  const TRotation r = RotationFor(360, 0, 0, AngleStepFor(360));
  EXPECT_NE(r.sx, 0.0L);
  EXPECT_NEAR(double(r.sx), -1.07e-7, 0.01e-7);
  for (bool persp : {false, true}) {
    TCubeModel model;
    BuildCubeModel(model);
    const TRotation zero = RotationFor(0, 0, 0, AngleStepFor(360));
    for (int i = 0; i < kCubeTriangles; ++i)
      EXPECT_EQ(ScreenTriangle(model[i], r, persp), ScreenTriangle(model[i], zero, persp)) << i;
  }
}

TEST(SceneGeometry, ProjectionLeavesParallelViewsAloneAndGuardsTheDenominator) {
  Extended u = 7, v = 9;
  Project(false, 1, 2, 3, 0, 500, u, v);
  EXPECT_EQ(u, 7.0L);
  EXPECT_EQ(v, 9.0L);
  Project(true, 80, -80, 80, 0, 500, u, v);  // f = 420
  EXPECT_EQ(u, 500.0L * 80 / 420);
  EXPECT_EQ(v, 500.0L * 80 / 420);
  // y + d = 0 would divide by zero: the denominator becomes the double nearest 1e-100.
  Project(true, 1, -500, 2, 0, 500, u, v);
  EXPECT_EQ(u, 500.0L / Extended(1e-100));
  EXPECT_EQ(v, 1000.0L / Extended(1e-100));
  // h takes part in v.
  Project(true, 0, 100, 0, 3, 500, u, v);
  EXPECT_EQ(v, (0.0L + 3.0L * 100) / 600);
}
