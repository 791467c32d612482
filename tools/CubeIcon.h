// The cube of a frame as an icon: cut out along its outline, on a transparent ground.
#pragma once

#include <cstdint>
#include <vector>

#include "core/BmpSpeed.h"

namespace cube {

// Size x Size pixels, top row first, 4 bytes a pixel: red, green, blue and alpha (not
// premultiplied).
struct TIcon {
  int Size = 0;
  std::vector<uint8_t> Rgba;
};

// Everything of the frame that is not its ground (the colour just inside the frame's ring,
// reached from the edges without crossing the cube), on a transparent square with a small
// margin, scaled to Size x Size. No pixels when the frame shows nothing but its ground. Raises
// std::bad_alloc when memory runs out.
TIcon CubeIcon(const TBmpSpeed& Frame, int Size);

}  // namespace cube
