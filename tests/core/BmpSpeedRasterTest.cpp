// Rectangles, lines and polylines: the worked table, and a sweep checked against the closed-form
// rule every run-length-slice line must obey.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <ostream>
#include <vector>

#include "core/BmpSpeed.h"
#include "support/SurfaceProbe.h"

using namespace cube;

namespace {

constexpr uint32_t kBackground = 0x5A5A5A5A;
constexpr TColor kPen = 0x00563412;        // red 0x12, green 0x34, blue 0x56
// Line stores kPen as this word, moving red from bits 0 to 7 into bits 16 to 23 and blue the other
// way, while Rectangle stores FPenColor unchanged (see the raw pen used below).
constexpr uint32_t kPenWord = 0x00123456;  // the same colour as a pixel word

// Reads the surface row by row, y outer and x inner, so two snapshots compare equal only when
// every pixel matches at the same place.
std::vector<uint32_t> Snapshot(const TBmpSpeed& s) {
  std::vector<uint32_t> out;
  for (int32_t y = 0; y < s.Height(); ++y)
    for (int32_t x = 0; x < s.Width(); ++x)
      out.push_back(PixelAt(s, x, y));
  return out;
}

}  // namespace

// The stream operator lets the parameterised suite print a readable case in its failure messages.
struct RectangleCase {
  int32_t left, top, right, bottom;
  friend std::ostream& operator<<(std::ostream& os, const RectangleCase& c) {
    return os << "Rectangle(" << c.left << ", " << c.top << ", " << c.right << ", " << c.bottom
              << ")";
  }
};

class BmpSpeedRectangle : public ::testing::TestWithParam<RectangleCase> {};

// Right and bottom are exclusive: the border is the one-pixel ring of [left, right) x [top,
// bottom) and the brush fills the rest, so {1, 1, 4, 4} gives brush only at (2, 2) and pen on the
// eight pixels around it.
TEST_P(BmpSpeedRectangle, BorderInRawPenInsideInRawBrushEdgesExclusive) {
  const RectangleCase c = GetParam();
  TBmpSpeed s(9, 8);
  FillSurface(s, kBackground);
  s.FPenColor = 0xFF00C0C0;  // raw: not reordered, top byte kept
  s.FBrushColor = 0x01020304;
  s.Rectangle(c.left, c.top, c.right, c.bottom);
  for (int32_t y = 0; y < 8; ++y) {
    for (int32_t x = 0; x < 9; ++x) {
      const bool inside = x >= c.left && x < c.right && y >= c.top && y < c.bottom;
      const bool border =
          inside && (x == c.left || x == c.right - 1 || y == c.top || y == c.bottom - 1);
      const uint32_t expected = !inside ? kBackground : border ? s.FPenColor : s.FBrushColor;
      ASSERT_EQ(PixelAt(s, x, y), expected) << "pixel " << x << "," << y;
    }
  }
}

// Cases two pixels wide or tall have no interior and are all border; others touch the right and
// bottom edges of the 9 x 8 surface or cover it whole.
INSTANTIATE_TEST_SUITE_P(Cases, BmpSpeedRectangle,
                         ::testing::Values(RectangleCase{0, 0, 2, 2}, RectangleCase{0, 0, 5, 2},
                                           RectangleCase{0, 0, 2, 5}, RectangleCase{1, 1, 4, 4},
                                           RectangleCase{0, 0, 9, 8}, RectangleCase{2, 1, 9, 7},
                                           RectangleCase{3, 2, 8, 5}, RectangleCase{0, 2, 9, 6},
                                           RectangleCase{0, 1, 9, 3}));

// A new surface starts white with pen and brush both 0, so the first call blackens everything; the
// second leaves the brush at 0 and changes only the perimeter, 4 x 400 - 4 = 4 x 399 pixels.
TEST(BmpSpeedRectangleClear, WholeSurfaceOnANewSurfaceBecomesBlack) {
  TBmpSpeed s(400, 400);
  s.Rectangle(0, 0, 400, 400);
  EXPECT_TRUE(PixelsNot(s, 0x00000000).empty());

  s.FPenColor = 0xC0C0;
  s.Rectangle(0, 0, 400, 400);
  for (int32_t i = 0; i < 400; ++i) {
    ASSERT_EQ(PixelAt(s, i, 0), 0xC0C0u);
    ASSERT_EQ(PixelAt(s, i, 399), 0xC0C0u);
    ASSERT_EQ(PixelAt(s, 0, i), 0xC0C0u);
    ASSERT_EQ(PixelAt(s, 399, i), 0xC0C0u);
  }
  EXPECT_EQ(PixelsNot(s, 0).size(), 4u * 399u);
}

TEST(BmpSpeedRectangleClear, CallsOutsideTheSurfaceOrTooThinStoreNothing) {
  TBmpSpeed s(6, 6);
  FillSurface(s, kBackground);
  // Each of these is refused: a negative corner, an edge past 6, width or height below 2, a
  // reversed pair, or an INT32_MAX coordinate.
  const RectangleCase refused[] = {{-1, 0, 3, 3}, {0, -1, 3, 3},        {0, 0, 7, 3},
                                   {0, 0, 3, 7},  {2, 2, 3, 5},         {2, 2, 5, 3},
                                   {4, 0, 2, 3},  {0, 0, INT32_MAX, 3}, {INT32_MAX, 0, 2, 2}};
  for (const auto& c : refused)
    s.Rectangle(c.left, c.top, c.right, c.bottom);
  EXPECT_TRUE(PixelsNot(s, kBackground).empty());
}

struct LineCase {
  int32_t x1, y1, x2, y2;
  std::vector<std::pair<int32_t, int32_t>> pixels;
};

TEST(BmpSpeedLine, WorkedTable) {
  // Along the minor axis each pixel rounds the exact line, halves toward larger Y: in {0, 0, 7,
  // 2}, y = 2i / 7 gives 0 at i = 1, 1 at i = 2 (4/7), and 2 at i = 6 (12/7); in {0, 0, 4, 2}, i =
  // 1 is exactly 0.5 and goes to y = 1.
  const LineCase table[] = {
      {0, 0, 4, 0, {{0, 0}, {1, 0}, {2, 0}, {3, 0}, {4, 0}}},
      {4, 0, 0, 0, {{0, 0}, {1, 0}, {2, 0}, {3, 0}, {4, 0}}},
      {0, 0, 0, 3, {{0, 0}, {0, 1}, {0, 2}, {0, 3}}},
      {5, 5, 5, 5, {{5, 5}}},
      {0, 0, 5, 5, {{0, 0}, {1, 1}, {2, 2}, {3, 3}, {4, 4}, {5, 5}}},
      {3, 3, 0, 0, {{0, 0}, {1, 1}, {2, 2}, {3, 3}}},
      {0, 0, 7, 2, {{0, 0}, {1, 0}, {2, 1}, {3, 1}, {4, 1}, {5, 1}, {6, 2}, {7, 2}}},
      {7, 0, 0, 2, {{7, 0}, {6, 0}, {5, 1}, {4, 1}, {3, 1}, {2, 1}, {1, 2}, {0, 2}}},
      {0, 0, 2, 7, {{0, 0}, {0, 1}, {1, 2}, {1, 3}, {1, 4}, {1, 5}, {2, 6}, {2, 7}}},
      {0, 0, 6, 4, {{0, 0}, {1, 1}, {2, 1}, {3, 2}, {4, 3}, {5, 3}, {6, 4}}},
      {0, 0, 4, 6, {{0, 0}, {1, 1}, {1, 2}, {2, 3}, {3, 4}, {3, 5}, {4, 6}}},
      {0, 0, 4, 2, {{0, 0}, {1, 1}, {2, 1}, {3, 2}, {4, 2}}},
      {0, 0, 1, 2, {{0, 0}, {1, 1}, {1, 2}}},
      {0, 0, 6, 2, {{0, 0}, {1, 0}, {2, 1}, {3, 1}, {4, 1}, {5, 2}, {6, 2}}},
      {0,
       0,
       9,
       2,
       {{0, 0}, {1, 0}, {2, 0}, {3, 1}, {4, 1}, {5, 1}, {6, 1}, {7, 2}, {8, 2}, {9, 2}}},
      {0, 0, 8, 3, {{0, 0}, {1, 0}, {2, 1}, {3, 1}, {4, 2}, {5, 2}, {6, 2}, {7, 3}, {8, 3}}},
      {0,
       0,
       10,
       3,
       {{0, 0}, {1, 0}, {2, 1}, {3, 1}, {4, 1}, {5, 2}, {6, 2}, {7, 2}, {8, 2}, {9, 3}, {10, 3}}},
      {2, 5, 7, 1, {{7, 1}, {6, 2}, {5, 3}, {4, 3}, {3, 4}, {2, 5}}},
  };
  for (const LineCase& c : table) {
    TBmpSpeed s(12, 12);
    FillSurface(s, kBackground);
    s.FPenColor = kPen;
    s.Line(c.x1, c.y1, c.x2, c.y2);
    const PixelSet expected(c.pixels.begin(), c.pixels.end());
    // Comparing against PixelsNot checks that no pixel beyond the listed ones was touched.
    EXPECT_EQ(PixelsNot(s, kBackground), expected)
        << "Line(" << c.x1 << ", " << c.y1 << ", " << c.x2 << ", " << c.y2 << ")";
    for (auto [x, y] : expected)
      EXPECT_EQ(PixelAt(s, x, y), kPenWord);
  }
}

// The pixel for the middle point sits at byte offset 4, stored blue, green, red, then a zero top
// byte.
TEST(BmpSpeedLine, PenIsReorderedFromTColorAndItsTopByteDropped) {
  TBmpSpeed s(3, 1);
  s.FPenColor = 0xEE000000 | kPen;
  s.Line(0, 0, 2, 0);
  EXPECT_EQ(PixelAt(s, 1, 0), kPenWord);
  EXPECT_EQ(s.Bits()[4 + 2], 0x12);  // red byte of the middle pixel
  EXPECT_EQ(s.Bits()[4 + 0], 0x56);  // blue byte
  EXPECT_EQ(s.Bits()[4 + 3], 0x00);
}

// The closed-form rule: along the minor axis each pixel takes the exact line's value rounded to
// the nearest integer, an exact half going toward the end with the larger Y.
PixelSet ClosedFormLine(int32_t x1, int32_t y1, int32_t x2, int32_t y2) {
  // Ordering the endpoints by Y makes "round half up" in both branches mean toward the end with
  // the larger Y.
  if (y1 > y2) {
    std::swap(x1, x2);
    std::swap(y1, y2);
  }
  // 64-bit values keep the doubled products below from overflowing.
  const int64_t dy = y2 - y1, dx = x2 - x1, adx = std::llabs(dx), step = dx >= 0 ? 1 : -1;
  PixelSet out;
  if (adx == 0 && dy == 0) {
    out.insert({x1, y1});
  } else if (adx >= dy) {
    // X-major: floor((2 i dy + adx) / (2 adx)) is floor(i dy / adx + 1/2), and the numerator is
    // never negative, so division floors; for (0, 0, 4, 2) at i = 1 it is 8 / 8 = 1.
    for (int64_t i = 0; i <= adx; ++i)
      out.insert({int32_t(x1 + i * step), int32_t(y1 + (2 * i * dy + adx) / (2 * adx))});
  } else {
    // Y-major: the X offset is rounded the same way and then signed by step, so for (0, 0, 1, 2)
    // at j = 1 it is 4 / 4 = 1, giving (1, 1).
    for (int64_t j = 0; j <= dy; ++j)
      out.insert({int32_t(x1 + step * ((2 * j * adx + dy) / (2 * dy))), int32_t(y1 + j)});
  }
  return out;
}

// All 13^4 endpoint pairs: each line must have one pixel per major-axis step, match the closed
// form, not depend on endpoint order, and equal its left-right mirror.
TEST(BmpSpeedLine, EveryLineInABoxObeysTheClosedFormRule) {
  constexpr int32_t kBox = 13;
  TBmpSpeed s(kBox, kBox);
  s.FPenColor = kPen;
  auto draw = [&](int32_t x1, int32_t y1, int32_t x2, int32_t y2) {
    // Refilling before each line makes the returned set hold only that line's pixels.
    FillSurface(s, kBackground);
    s.Line(x1, y1, x2, y2);
    return PixelsNot(s, kBackground);
  };
  for (int32_t x1 = 0; x1 < kBox; ++x1)
    for (int32_t y1 = 0; y1 < kBox; ++y1)
      for (int32_t x2 = 0; x2 < kBox; ++x2)
        for (int32_t y2 = 0; y2 < kBox; ++y2) {
          const PixelSet got = draw(x1, y1, x2, y2);
          const size_t count = size_t(std::max(std::abs(x2 - x1), std::abs(y2 - y1))) + 1;
          ASSERT_EQ(got.size(), count) << x1 << "," << y1 << " -> " << x2 << "," << y2;
          ASSERT_EQ(got, ClosedFormLine(x1, y1, x2, y2))
              << x1 << "," << y1 << " -> " << x2 << "," << y2;
          ASSERT_EQ(got, draw(x2, y2, x1, y1)) << "order of the endpoints";
          PixelSet mirrored;
          // Mirroring in X keeps Y, so halves still go toward larger Y and the mirrored line must
          // land on the same pixels.
          for (auto [x, y] : draw(kBox - 1 - x1, y1, kBox - 1 - x2, y2))
            mirrored.insert({kBox - 1 - x, y});
          ASSERT_EQ(got, mirrored) << "mirror of " << x1 << "," << y1 << " -> " << x2 << "," << y2;
        }
}

TEST(BmpSpeedLine, LongLinesAcrossAFrameObeyTheRule) {
  // Long slices with large whole steps and remainders, as a frame's outlines have.
  TBmpSpeed s(400, 400);
  s.FPenColor = kPen;
  const int32_t ends[][4] = {{0, 0, 399, 1},   {0, 0, 399, 398},    {399, 0, 0, 399},
                             {17, 3, 389, 97}, {55, 345, 345, 55},  {120, 280, 280, 120},
                             {3, 0, 4, 399},   {91, 145, 229, 324}, {309, 116, 171, 76}};
  for (const auto& e : ends) {
    FillSurface(s, kBackground);
    s.Line(e[0], e[1], e[2], e[3]);
    EXPECT_EQ(PixelsNot(s, kBackground), ClosedFormLine(e[0], e[1], e[2], e[3]));
  }
}

// An endpoint outside [0, 8) makes the whole call store nothing rather than a clipped part.
TEST(BmpSpeedLine, EndpointsOutsideTheSurfaceStoreNothing) {
  TBmpSpeed s(8, 8);
  FillSurface(s, kBackground);
  const int32_t refused[][4] = {{-1, 0, 3, 3}, {0, 0, 8, 3},         {0, 0, 3, 8},
                                {0, -5, 3, 3}, {INT32_MIN, 0, 7, 7}, {0, 0, 7, INT32_MAX}};
  for (const auto& e : refused)
    s.Line(e[0], e[1], e[2], e[3]);
  EXPECT_TRUE(PixelsNot(s, kBackground).empty());
}

TEST(BmpSpeedPolyline, DrawsEachSegmentInOrderAndNothingForNoCount) {
  TBmpSpeed a(20, 20), b(20, 20);
  FillSurface(a, kBackground);
  FillSurface(b, kBackground);
  a.FPenColor = b.FPenColor = kPen;
  const TPoint2 points[4] = {{2, 3}, {17, 9}, {6, 15}, {2, 3}};
  // A count of 3 over four points matches three Line calls joining consecutive points.
  a.Polyline(points, 3);
  b.Line(2, 3, 17, 9);
  b.Line(17, 9, 6, 15);
  b.Line(6, 15, 2, 3);
  EXPECT_EQ(Snapshot(a), Snapshot(b));

  const auto before = Snapshot(a);
  // With a count of zero or below nothing is drawn and the null pointer is never read.
  a.Polyline(nullptr, 0);  // reads no point
  a.Polyline(nullptr, -3);
  EXPECT_EQ(Snapshot(a), before);
}
