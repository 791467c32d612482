// The pull toward the work area's edges, as a rule on proposed places.
#include <gtest/gtest.h>

#include "app/EdgeSnap.h"

using cube::SnapToWorkArea;

TEST(EdgeSnap, TwentyPixelsInsideOrOutsideAnEdgeLandOnIt) {
  const TRect area{0, 0, 1024, 740};  // a panel below the work area
  struct Case {
    const char* what;
    int32_t x, y, cx, cy;
    int32_t wantX, wantY;
  };
  const Case cases[] = {
      {"left, 20 inside", 20, 300, 400, 600, 0, 300},
      {"left, 21 inside", 21, 300, 400, 600, 21, 300},
      {"left, 20 outside", -20, 300, 400, 600, 0, 300},
      {"left, 21 outside", -21, 300, 400, 600, -21, 300},
      {"right, 20 inside", 1024 - 400 - 20, 300, 400, 600, 624, 300},
      {"right, 21 inside", 1024 - 400 - 21, 300, 400, 600, 603, 300},
      {"right, 20 outside", 1024 - 400 + 20, 300, 400, 600, 624, 300},
      {"top, 20 outside", 300, -20, 400, 600, 300, 0},
      {"top, 21 outside", 300, 21, 400, 600, 300, 21},
      {"bottom, 20 inside", 300, 740 - 600 - 20, 400, 600, 300, 140},
      {"bottom, 21 outside", 300, 740 - 600 + 21, 400, 600, 300, 161},
      {"corner", 15, 158, 400, 600, 0, 140},
      // When the window is nearly as wide as the work area, the right edge wins.
      {"wide window near the left", 10, 300, 1010, 100, 14, 300},
      {"wide window, left edge exact", 0, 300, 1004, 100, 20, 300},
      {"wide window, 21 short", 0, 300, 1003, 100, 0, 300},
      {"tall window near the top", 300, 5, 100, 730, 300, 10},
      {"far from every edge", 300, 300, 400, 300, 300, 300},
  };
  for (const Case& c : cases) {
    cube::WINDOWPOS place{c.x, c.y, c.cx, c.cy, 0x1234};
    SnapToWorkArea(area, place);
    EXPECT_EQ(place.x, c.wantX) << c.what;
    EXPECT_EQ(place.y, c.wantY) << c.what;
    EXPECT_EQ(place.cx, c.cx) << "the size never changes";
    EXPECT_EQ(place.cy, c.cy);
    EXPECT_EQ(place.flags, 0x1234u) << "nor the flags";
  }
}

TEST(EdgeSnap, WorkAreaNotAtTheOriginAndExtremePlaces) {
  const TRect area{100, 50, 900, 650};
  cube::WINDOWPOS place{110, 465, 200, 200, 0};
  SnapToWorkArea(area, place);
  EXPECT_EQ(place.x, 100);
  EXPECT_EQ(place.y, 450);  // the bottom edge at 650
  cube::WINDOWPOS far{INT32_MIN, INT32_MAX, INT32_MAX, INT32_MAX, 0};
  SnapToWorkArea(area, far);  // no overflow, nothing near
  EXPECT_EQ(far.x, INT32_MIN);
  EXPECT_EQ(far.y, INT32_MAX);
}
