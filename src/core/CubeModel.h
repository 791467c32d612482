// The cube's twelve triangles and the texel triangle each of them shows.
#pragma once

#include <array>
#include <cstdint>

#include "core/Geometry.h"

namespace cube {

inline constexpr int kCubeTriangles = 12;

// Triangles 2f and 2f + 1 make face f; faces in the order -Z, +Z, -Y, +X, +Y, -X. Each triangle
// runs counter-clockwise seen from outside the cube, which the facing test relies on.
using TCubeModel = std::array<TTriangle3, kCubeTriangles>;
// Entry i is the texel triangle of model triangle i, point k belonging to vertex k.
using TTexCoords = std::array<TTriangle2, kCubeTriangles>;

}  // namespace cube

// Writes the cube of half-size 80 centred on the origin.
void BuildCubeModel(cube::TCubeModel& Model);

// Writes every face's two texel triangles for the extent W x H: corners a, b, c, d of a face take
// (0, H), (W, H), (W, 0), (0, 0). W and H are used as given, degenerate or not.
void BuildTexCoords(cube::TTexCoords& TexCoords, int32_t W, int32_t H);
