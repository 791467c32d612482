// The inner loop of the textured rasterizer: the texel words of one span.
#pragma once

#include <cstdint>

#include "core/TextureImage.h"

// A walked span's texel coordinates as the walk had them: fixed-point values with FracBits
// fraction bits, Start + k * Step at pixel k.
struct TWalkedCoordinates {
  int64_t UStart, UStep, VStart, VStep;
  int FracBits;
  int32_t U(int32_t k) const { return static_cast<int32_t>((UStart + k * UStep) >> FracBits); }
  int32_t V(int32_t k) const { return static_cast<int32_t>((VStart + k * VStep) >> FracBits); }
};

// Walks spans over one image, which must have its word copy (Words).
class TTexelSpanWalker {
 public:
  explicit TTexelSpanWalker(const TTextureImage& Image);

  // Stores pixels k = 0 .. n at Start + k * Step, each the texel word at the nearest integers of
  // (u0 + k * du / n, v0 + k * dv / n); where one lies exactly halfway, the upper one.
  // Requires 0 < n <= TNearestWalk::kMaxDenominator and every such texel inside the image.
  // Returns the coordinates it stored, for rewriting pixels afterwards.
  TWalkedCoordinates Walk(uint32_t* Start, int32_t Step, int32_t n, int32_t u0, int32_t du,
                          int32_t v0, int32_t dv) const;

 private:
  const uint32_t* FWords;
  int FRowShift;
  // The packed walk: both coordinates in one register, each with FFracBits fraction bits.
  int FFracBits;
  uint64_t FMask;          // the integer bits of both, for the bit extract
  int32_t FPackedLongest;  // the longest span it rounds exactly; 0 when it is not used
};

// Whether walkers may use the packed walk (parallel bit extract); tests turn it off to check
// the portable walk on machines that have it. Applies to walkers made afterwards.
bool PackedTexelWalkEnabled();
void EnablePackedTexelWalk(bool Enabled);
