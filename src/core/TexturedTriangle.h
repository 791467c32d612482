// Fills a screen triangle from a texel triangle of a sampled texture: by the rules pixel by
// pixel on any surface (TexturedTriangleRules.h), by a faster walk with the same pixels on the
// frame surface.
#pragma once

#include "core/Geometry.h"
#include "core/SampledTexture.h"
#include "core/TexturedTriangleRules.h"

// Fills Screen on Surface from Texels of Texture, as cube::DrawTexturedTriangleByPixel describes.
template <class Surface>
void DrawTexturedTriangle(const cube::TTriangle2& Screen, const cube::TTriangle2& Texels,
                          Surface& S, const cube::TSampledTexture& Texture) {
  cube::DrawTexturedTriangleByPixel(Screen, Texels, S, Texture.Image());
}

// The frame surface's faster walk with the same pixels: TexturedTriangle.cpp and exact/, whose
// reasoning is in docs/exact-walk.md.
class TBmpSpeed;
template <>
void DrawTexturedTriangle<TBmpSpeed>(const cube::TTriangle2& Screen, const cube::TTriangle2& Texels,
                                     TBmpSpeed& S, const cube::TSampledTexture& Texture);
