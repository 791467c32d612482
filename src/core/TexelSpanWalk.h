// The inner loop of the textured rasterizer: the texel words of one span.
#pragma once

#include <cstdint>

#include "core/TextureImage.h"

// Stores pixels k = 0 .. n at Start + k * Step, each the texel word at the nearest integers of
// (u0 + k * du / n, v0 + k * dv / n); where one lies exactly halfway, the upper one.
// Requires 0 < n <= TNearestWalk::kMaxDenominator, Image.Words, and every such texel inside the
// image.
void WalkTexelSpan(uint32_t* Start, int32_t Step, int32_t n, int32_t u0, int32_t du, int32_t v0,
                   int32_t dv, const TTextureImage& Image);

// Whether WalkTexelSpan may use the packed walk (parallel bit extract); tests turn it off to
// check the portable walk on machines that have it.
bool PackedTexelWalkEnabled();
void EnablePackedTexelWalk(bool Enabled);
