// The cube's triangles and their texel triangles.
#include <gtest/gtest.h>

#include <cstdlib>

#include "core/CubeModel.h"

using namespace cube;

namespace {

// (t1 - t0) x (t2 - t0) points along the face normal by the right-hand rule, and its length is
// twice the triangle's area, 160 x 160 for these half-squares.
TPoint3 Cross(const TTriangle3& t) {
  const TPoint3 a{t[1].X - t[0].X, t[1].Y - t[0].Y, t[1].Z - t[0].Z};
  const TPoint3 b{t[2].X - t[0].X, t[2].Y - t[0].Y, t[2].Z - t[0].Z};
  return {a.Y * b.Z - a.Z * b.Y, a.Z * b.X - a.X * b.Z, a.X * b.Y - a.Y * b.X};
}

}  // namespace

// Twelve triangles, two per face, in face order -Z, +Z, -Y, +X, +Y, -X, on a cube of half-side 80
// centred at the origin.
TEST(CubeModel, TableInOrder) {
  TCubeModel m;
  BuildCubeModel(m);
  const TCubeModel expected = {{
      {{{-80, -80, -80}, {-80, 80, -80}, {80, 80, -80}}},
      {{{80, 80, -80}, {80, -80, -80}, {-80, -80, -80}}},
      {{{-80, -80, 80}, {80, -80, 80}, {80, 80, 80}}},
      {{{80, 80, 80}, {-80, 80, 80}, {-80, -80, 80}}},
      {{{-80, -80, -80}, {80, -80, -80}, {80, -80, 80}}},
      {{{80, -80, 80}, {-80, -80, 80}, {-80, -80, -80}}},
      {{{80, -80, -80}, {80, 80, -80}, {80, 80, 80}}},
      {{{80, 80, 80}, {80, -80, 80}, {80, -80, -80}}},
      {{{80, 80, -80}, {-80, 80, -80}, {-80, 80, 80}}},
      {{{-80, 80, 80}, {80, 80, 80}, {80, 80, -80}}},
      {{{-80, 80, -80}, {-80, -80, -80}, {-80, -80, 80}}},
      {{{-80, -80, 80}, {-80, 80, 80}, {-80, 80, -80}}},
  }};
  EXPECT_EQ(m, expected);
}

TEST(CubeModel, EveryTriangleWindsOutwardAndFacesShareTheirDiagonal) {
  TCubeModel m;
  BuildCubeModel(m);
  // Outward normal of faces -Z, +Z, -Y, +X, +Y, -X, scaled by 160 x 160.
  const TPoint3 normals[6] = {{0, 0, -1}, {0, 0, 1}, {0, -1, 0}, {1, 0, 0}, {0, 1, 0}, {-1, 0, 0}};
  for (int i = 0; i < kCubeTriangles; ++i) {
    // Triangles 2f and 2f + 1 belong to face f.
    const TPoint3 n = normals[i / 2];
    EXPECT_EQ(Cross(m[i]), (TPoint3{n.X * 25600, n.Y * 25600, n.Z * 25600})) << "triangle " << i;
    // Every vertex of a face lies on its plane.
    for (const TPoint3& p : m[i]) {
      // Each vertex's coordinate along the outward normal must be 80, placing it on that face's
      // plane.
      const int32_t along = n.X ? p.X * n.X : n.Y ? p.Y * n.Y : p.Z * n.Z;
      EXPECT_EQ(along, 80) << "triangle " << i;
    }
  }
  for (int f = 0; f < 6; ++f) {
    // The second triangle starts at the first's third corner and ends at its first, so the pair
    // shares diagonal a to c.
    EXPECT_EQ(m[2 * f][2], m[2 * f + 1][0]) << "corner c of face " << f;
    EXPECT_EQ(m[2 * f][0], m[2 * f + 1][2]) << "corner a of face " << f;
    EXPECT_NE(m[2 * f][1], m[2 * f + 1][1]) << "b and d differ on face " << f;
  }
}

// Every face gets the same two texel triangles, (0, h), (w, h), (w, 0) and (w, 0), (0, 0), (0, h),
// with w and h used as given, even when zero or negative.
TEST(CubeModel, TexCoordsForEveryExtent) {
  struct Case {
    int32_t w, h;
    TTriangle2 first, second;
  };
  const Case cases[] = {
      {199, 199, {{{0, 199}, {199, 199}, {199, 0}}}, {{{199, 0}, {0, 0}, {0, 199}}}},
      {0, 0, {{{0, 0}, {0, 0}, {0, 0}}}, {{{0, 0}, {0, 0}, {0, 0}}}},
      {0, 5, {{{0, 5}, {0, 5}, {0, 0}}}, {{{0, 0}, {0, 0}, {0, 5}}}},
      {255, 127, {{{0, 127}, {255, 127}, {255, 0}}}, {{{255, 0}, {0, 0}, {0, 127}}}},
      {-3, 7, {{{0, 7}, {-3, 7}, {-3, 0}}}, {{{-3, 0}, {0, 0}, {0, 7}}}},  // used as given
  };
  for (const Case& c : cases) {
    TTexCoords t;
    BuildTexCoords(t, c.w, c.h);
    for (int f = 0; f < 6; ++f) {
      EXPECT_EQ(t[2 * f], c.first) << c.w << "x" << c.h << " face " << f;
      EXPECT_EQ(t[2 * f + 1], c.second) << c.w << "x" << c.h << " face " << f;
    }
  }
}
