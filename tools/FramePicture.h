// The picture files cube-render writes besides a bitmap: the frame as a PNG, and the program's
// icon made from it. Paths are UTF-8.
#pragma once

#include <string>

#include "core/BmpSpeed.h"

namespace cube {

// Writes the frame's pixels as an opaque PNG; false when the file cannot be written.
bool WriteFramePng(const std::string& Path, const TBmpSpeed& Frame);

// Whether this build makes icons (--icon): the build with the toolkit does.
bool MakesIcons();

// Writes the cube of the frame alone, on a transparent square of Size x Size pixels, as a PNG;
// false when it cannot.
bool WriteIconPng(const std::string& Path, const TBmpSpeed& Frame, int Size);

}  // namespace cube
