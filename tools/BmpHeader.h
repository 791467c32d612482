// The headers of an uncompressed bitmap file, as the tools write them: the 14-byte file header
// and a 40-byte info header.
#pragma once

#include <cstdint>
#include <string>

namespace cube {

// Height is negative for rows stored top first. PixelBytes is the size of the pixel array that
// follows, rows padded to four bytes.
inline std::string BmpHeader(int32_t Width, int32_t Height, uint16_t BitsPerPixel,
                             uint32_t PixelBytes) {
  std::string h;
  const auto put16 = [&h](uint16_t v) { h.append({char(v), char(v >> 8)}); };
  const auto put32 = [&h](uint32_t v) {
    h.append({char(v), char(v >> 8), char(v >> 16), char(v >> 24)});
  };
  h += "BM";
  put32(54 + PixelBytes);
  put32(0);
  put32(54);  // where the pixels start
  put32(40);
  put32(uint32_t(Width));
  put32(uint32_t(Height));
  put16(1);
  put16(BitsPerPixel);
  put32(0);  // BI_RGB
  put32(PixelBytes);
  put32(0);  // no resolution given
  put32(0);
  put32(0);  // no palette
  put32(0);
  return h;
}

}  // namespace cube
