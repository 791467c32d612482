// Rotation, projection and rounding of the cube to screen triangles, and the facing test.
#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <map>
#include <stdexcept>
#include <utility>

#include "core/SceneGeometry.h"
#include "number/SliderSineTable.h"
#include "support/X87Bits.h"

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
  // The 80 bits of the extended nearest to 6.2831852, and of its quotient by 360.
  EXPECT_EQ(SoftOf(kFullTurn), SoftExtended::FromBits(0x4001, 0xC90FDA6896C24EC5));
  EXPECT_EQ(SoftOf(AngleStepFor(360)), SoftExtended::FromBits(0x3FF9, 0x8EFA34E9A9C8C08C));
  const Extended twoPi = ExtendedOf(6.283185307179586477_ext);
  EXPECT_LT(kFullTurn, twoPi);  // deliberately short of 2 pi
  EXPECT_NEAR(double(twoPi - kFullTurn), 1.07e-7, 0.01e-7);
}

// Every slider position's sines and cosines are the table's, which hold the library's sine and
// cosine of the extended angle (checked against the library itself where long double is the
// x87's); other steps and positions have none.
TEST(SceneGeometry, RotationHoldsTheSineAndCosineOfEachSliderPosition) {
  for (int32_t p = 0; p <= 360; ++p) {
    const TRotation r = RotationFor(p, 360 - p, p / 2, AngleStepFor(360));
    const auto expectTable = [](int32_t q, Extended sine, Extended cosine) {
      EXPECT_EQ(SoftOf(sine), kSliderSines[q].Sin) << q;
      EXPECT_EQ(SoftOf(cosine), kSliderSines[q].Cos) << q;
#if defined(__x86_64__) && LDBL_MANT_DIG == 64 && !defined(_WIN32)
      // The library the table was written from (not MinGW-w64's, see SliderSineTableTest.cpp).
      const long double angle = (long double)q * X87Of(SoftOf(AngleStepFor(360)));
      EXPECT_TRUE(SameBits(SoftOf(sine), SoftOfX87(sinl(angle)))) << q;
      EXPECT_TRUE(SameBits(SoftOf(cosine), SoftOfX87(cosl(angle)))) << q;
#endif
    };
    expectTable(p, r.sx, r.cx);
    expectTable(360 - p, r.sy, r.cy);
    expectTable(p / 2, r.sz, r.cz);
  }
  EXPECT_THROW(RotationFor(-1, 0, 0, AngleStepFor(360)), std::domain_error);
  EXPECT_THROW(RotationFor(0, 361, 0, AngleStepFor(360)), std::domain_error);
  EXPECT_THROW(RotationFor(0, 0, 0, AngleStepFor(100)), std::domain_error);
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
  EXPECT_NE(r.sx, Extended(0));
  EXPECT_NEAR(double(r.sx), -1.07e-7, 0.01e-7);
  for (bool persp : {false, true}) {
    TCubeModel model;
    BuildCubeModel(model);
    const TRotation zero = RotationFor(0, 0, 0, AngleStepFor(360));
    for (int i = 0; i < kCubeTriangles; ++i)
      EXPECT_EQ(ScreenTriangle(model[i], r, persp), ScreenTriangle(model[i], zero, persp)) << i;
  }
}

// Only this test tells the denominator rounded to a double from one kept in extended precision:
// the full turn's frames are the same bytes with either (every digest, checked), as that
// rounding moves no vertex of the turn across a pixel boundary.
TEST(SceneGeometry, ProjectionLeavesParallelViewsAloneAndGuardsTheDenominator) {
  Extended u = 7, v = 9;
  Project(false, 1, 2, 3, 0, 500, u, v);
  EXPECT_EQ(u, 7);
  EXPECT_EQ(v, 9);
  Project(true, 80, -80, 80, 0, 500, u, v);  // f = 420
  EXPECT_EQ(u, Extended(500 * 80) / 420);
  EXPECT_EQ(v, Extended(500 * 80) / 420);
  // y + d = 0 would divide by zero: the denominator becomes the double nearest 1e-100.
  Project(true, 1, -500, 2, 0, 500, u, v);
  EXPECT_EQ(u, Extended(500) / Extended(1e-100));
  EXPECT_EQ(v, Extended(1000) / Extended(1e-100));
  // Either side of the guard, of either sign: v = y / f with f = y as a double, or 1e-100.
  const Extended tiny = ExtendedOf(1e-100_ext);
  const std::pair<Extended, bool> guarded[] = {
      {tiny * 2, false}, {-tiny * 2, false}, {tiny / 2, true}, {-tiny / 2, true}};
  for (const auto& [y, replaced] : guarded) {
    Project(true, 0, y, 0, 1, 0, u, v);
    EXPECT_EQ(v, y / Extended(replaced ? 1e-100 : double(y))) << y;
  }
  // h takes part in v.
  Project(true, 0, 100, 0, 3, 500, u, v);
  EXPECT_EQ(v, (Extended(0) + Extended(3) * 100) / 600);
}
