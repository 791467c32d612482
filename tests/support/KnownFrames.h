// Two frames whose every pixel is known, checked by the renderer's, the window's and the tool's
// tests alike.
#pragma once

#include <cstdint>

#include "support/TexelImage.h"

namespace cube {

// The outline colour as lines store it: the pen 0xC0C0 read as a TColor.
inline constexpr uint32_t kOutlineWord = 0x00C0C000;

// Pixel (x, y) of the start-up frame (every slider at 0, the mesh alone) as the first frame on a
// surface: the outline of face -Y, the square from (120, 120) to (280, 280) with its diagonal
// from (120, 280) to (280, 120), on black with a black ring.
inline uint32_t StartUpFrameWord(int32_t x, int32_t y) {
  const bool square = (x >= 120 && x <= 280 && (y == 120 || y == 280)) ||
                      (y >= 120 && y <= 280 && (x == 120 || x == 280));
  const bool diagonal = x >= 120 && x <= 280 && x + y == 400;
  return square || diagonal ? kOutlineWord : 0u;
}

// The face fixture: an image of kFaceTexels x kFaceTexels texels that say where they are
// (TexelImage, or a 24-bit file of the same texels), stretched over the whole face (W = H = 160).
inline constexpr int32_t kFaceTexels = 161;

// Pixel (x, y) of the frame at rest, textured from the face fixture without the mesh, inside its
// border ring: face -Y covers 161 x 161 pixels and shows one texel per pixel, upright, corner d
// (top left on the screen) showing texel (0, 0); the rest is black.
inline uint32_t TexturedFaceFrameWord(int32_t x, int32_t y) {
  const bool face = x >= 120 && x <= 280 && y >= 120 && y <= 280;
  return face ? TexelWordOf(uint32_t(x - 120), uint32_t(y - 120)) : 0u;
}

}  // namespace cube
