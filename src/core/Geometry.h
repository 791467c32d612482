// Points and triangles shared by the model, the renderer and the rasterizers.
#pragma once

#include <array>
#include <cstdint>

namespace cube {

struct TPoint2 {
  int32_t X;
  int32_t Y;
  friend bool operator==(const TPoint2&, const TPoint2&) = default;
};

struct TPoint3 {
  int32_t X;
  int32_t Y;
  int32_t Z;
  friend bool operator==(const TPoint3&, const TPoint3&) = default;
};

// Three points in order: a screen triangle, or the texel triangle of a model triangle.
using TTriangle2 = std::array<TPoint2, 3>;

// One triangle of the cube, three model-space vertices in order.
using TTriangle3 = std::array<TPoint3, 3>;

}  // namespace cube
