// Reads a surface's pixel memory the way the display would, and the fields no operation of the
// surface shows, for tests.
#pragma once

#include <cstdint>
#include <cstring>
#include <set>
#include <utility>

#include "core/BmpSpeed.h"
#include "gdi/Gdi.h"

namespace cube {

// The surface's own record of what it holds and how it described itself to the bitmap services.
struct TBmpSpeedProbe {
  static const void* Scratch(const TBmpSpeed& s) { return s.FScratch; }
  static HBITMAP Bitmap(const TBmpSpeed& s) { return s.FBitmap; }
  static const BITMAPINFOHEADER& Header(const TBmpSpeed& s) { return s.FHeader; }
  static const BITMAPINFO& Info(const TBmpSpeed& s) { return s.FInfo; }
};

inline uint32_t PixelAt(const TBmpSpeed& s, int32_t x, int32_t y) {
  uint32_t word;
  std::memcpy(&word, s.Bits() + y * s.RowBytes() + x * 4, sizeof word);
  return word;
}

inline void FillSurface(TBmpSpeed& s, uint32_t word) {
  for (int32_t y = 0; y < s.Height(); ++y)
    for (int32_t x = 0; x < s.Width(); ++x)
      std::memcpy(s.Bits() + y * s.RowBytes() + x * 4, &word, 4);
}

using PixelSet = std::set<std::pair<int32_t, int32_t>>;

// Every pixel that differs from Background.
inline PixelSet PixelsNot(const TBmpSpeed& s, uint32_t background) {
  PixelSet out;
  for (int32_t y = 0; y < s.Height(); ++y)
    for (int32_t x = 0; x < s.Width(); ++x)
      if (PixelAt(s, x, y) != background)
        out.insert({x, y});
  return out;
}

}  // namespace cube
