// The files cube-render writes, as their bytes: the frame as a bitmap or a PNG, and the
// program's icon made from it.
#pragma once

#include <string>

#include "core/BmpSpeed.h"

namespace cube {

// A 32-bit uncompressed top-down bitmap whose pixel array is the surface's memory as it is.
std::string FrameBmp(const TBmpSpeed& Frame);

// The frame's pixels as an opaque PNG (8-bit red, green, blue).
std::string FramePng(const TBmpSpeed& Frame);

// The cube of the frame alone, on a transparent square of Size x Size pixels, as a PNG. Raises
// std::runtime_error when the frame shows no cube.
std::string IconPng(const TBmpSpeed& Frame, int Size);

}  // namespace cube
