// The window's pull toward the edges of the desktop's work area.
#pragma once

#include "window/WindowPosition.h"

namespace cube {

inline constexpr int kSnapDistance = 20;

// A window whose left, right, top or bottom edge would lie within 20 pixels of the same edge of
// Area (inside or outside) is moved onto it. Left is tested before right, and right wins when
// both apply; top before bottom likewise. Only x and y change.
void SnapToWorkArea(const TRect& Area, WINDOWPOS& Place);

}  // namespace cube
