#include "app/EdgeSnap.h"

#include <cstdlib>

namespace cube {

namespace {

bool Near(int64_t target, int32_t at) {
  return target >= INT32_MIN && target <= INT32_MAX && std::llabs(target - at) <= kSnapDistance;
}

}  // namespace

void SnapToWorkArea(const TRect& Area, WINDOWPOS& Place) {
  // In 64 bits: no proposed place, however absurd, can overflow a distance.
  const int64_t rightTarget = int64_t{Area.Right} - Place.cx;
  const int64_t bottomTarget = int64_t{Area.Bottom} - Place.cy;
  if (Near(Area.Left, Place.x))
    Place.x = Area.Left;
  if (Near(rightTarget, Place.x))
    Place.x = int32_t(rightTarget);
  if (Near(Area.Top, Place.y))
    Place.y = Area.Top;
  if (Near(bottomTarget, Place.y))
    Place.y = int32_t(bottomTarget);
}

}  // namespace cube
