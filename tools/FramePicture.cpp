/*
 * Turns a frame surface into the bytes of a file: a bitmap that is the surface's memory behind a
 * header, an opaque PNG of its pixels, or a PNG icon of the cube alone. Nothing here writes a
 * file; the caller writes the returned bytes.
 */
#include "FramePicture.h"

#include <cstdint>
#include <stdexcept>
#include <vector>

#include "BmpHeader.h"
#include "CubeIcon.h"
#include "PngFile.h"

namespace cube {

std::string FrameBmp(const TBmpSpeed& Frame) {
  const uint32_t pixels = uint32_t(Frame.ImageSize());
  // A negative height marks rows stored top first, so the surface's memory fits in its own order.
  std::string bytes = BmpHeader(Frame.Width(), -Frame.Height(), 32, pixels);
  bytes.append(reinterpret_cast<const char*>(Frame.Bits()), pixels);
  return bytes;
}

std::string FramePng(const TBmpSpeed& Frame) {
  // A pixel word is 0x00RRGGBB; its fourth byte is not shown, and the PNG has none.
  std::vector<uint8_t> samples;
  samples.reserve(size_t(Frame.Width()) * size_t(Frame.Height()) * 3);
  for (int32_t y = 0; y < Frame.Height(); ++y) {
    const uint32_t* row = Frame.PixelRow(y);
    for (int32_t x = 0; x < Frame.Width(); ++x)
      samples.insert(samples.end(), {uint8_t(row[x] >> 16), uint8_t(row[x] >> 8), uint8_t(row[x])});
  }
  return EncodePng(samples.data(), Frame.Width(), Frame.Height(), 3);
}

std::string IconPng(const TBmpSpeed& Frame, int Size) {
  const TIcon icon = CubeIcon(Frame, Size);
  // CubeIcon returns no pixels when the frame is all ground.
  if (icon.Rgba.empty())
    throw std::runtime_error("the frame shows no cube to make an icon of");
  return EncodePng(icon.Rgba.data(), icon.Size, icon.Size, 4);
}

}  // namespace cube
