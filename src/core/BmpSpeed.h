// TBmpSpeed: an off-screen surface of 32-bit pixel words written with plain stores, and copied to
// a device context in one call.
//
// Pixel (X, Y) is the word at byte Y * RowBytes + X * 4 from Bits(); row 0 is the top row. A
// pixel word reads 0x00RRGGBB. A new surface is all 0xFFFFFFFF (white).
//
// Drawing calls keep their coordinates inside the surface. A call that would not (a point
// outside, a rectangle narrower or lower than two pixels) is ignored as a whole: one cheap test
// per call, never per pixel of a run.
#pragma once

#include <cstdint>

#include "core/Geometry.h"
#include "gdi/Gdi.h"

namespace cube {

// A colour as the pen holds it: 0x00BBGGRR, red in the low byte.
using TColor = uint32_t;

struct TBmpSpeedProbe;

}  // namespace cube

class TBmpSpeed {
 public:
  // Throws std::invalid_argument for a size that is not positive or whose pixel memory would not
  // fit a 32-bit byte count, and EOutOfResources when the pixel memory cannot be had; in both
  // cases nothing is left allocated.
  TBmpSpeed(int32_t Width, int32_t Height);
  // Releases the work block, then the bitmap with its pixel memory.
  ~TBmpSpeed();

  TBmpSpeed(const TBmpSpeed&) = delete;
  TBmpSpeed& operator=(const TBmpSpeed&) = delete;

  // Stores Value unchanged, all 32 bits.
  void SetPixel(int32_t X, int32_t Y, uint32_t Value) {
    if (Contains(X, Y))
      PixelAddress(X, Y)[0] = Value;
  }

  // Copies the whole surface to DC with its top-left pixel at (X, Y).
  void Draw(cube::HDC DC, int32_t X, int32_t Y) const;

  // Columns Left .. Right - 1, rows Top .. Bottom - 1: a one-pixel border of the raw FPenColor
  // around an inside of the raw FBrushColor.
  void Rectangle(int32_t Left, int32_t Top, int32_t Right, int32_t Bottom);

  // The line from (X1, Y1) to (X2, Y2), both ends included, in the pen colour read as a TColor.
  void Line(int32_t X1, int32_t Y1, int32_t X2, int32_t Y2);

  // Lines from Points[i] to Points[i + 1] for i = 0 .. Count - 1; nothing when Count <= 0.
  void Polyline(const cube::TPoint2* Points, int32_t Count);

  // The first pixel word of row Y, for callers that have already kept their pixels inside.
  uint32_t* PixelRow(int32_t Y) const { return PixelAddress(0, Y); }

  int32_t Width() const { return FWidth; }
  int32_t Height() const { return FHeight; }
  int32_t RowBytes() const { return FRowBytes; }
  int32_t ImageSize() const { return FImageSize; }
  uint8_t* Bits() const { return static_cast<uint8_t*>(FBits); }

  // Colour of a rectangle's border (stored raw) and of lines (reordered from a TColor). Callers
  // assign it directly.
  cube::TColor FPenColor = 0;
  // Colour of a rectangle's inside, stored raw.
  uint32_t FBrushColor = 0;

 private:
  friend struct cube::TBmpSpeedProbe;  // the tests' view of the fields no operation shows

  uint32_t* PixelAddress(int32_t X, int32_t Y) const {
    return reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(FBits) + Y * FRowBytes + X * 4);
  }
  bool Contains(int32_t X, int32_t Y) const {
    return static_cast<uint32_t>(X) < static_cast<uint32_t>(FWidth) &&
           static_cast<uint32_t>(Y) < static_cast<uint32_t>(FHeight);
  }
  void Slices(uint32_t* Start, int32_t Major, int32_t Minor, int32_t Step, bool XMajor,
              uint32_t Word);

  int32_t FRowBytes = 0;
  void* FScratch = nullptr;  // 5000-byte work block, owned; nothing reads it
  cube::HBITMAP FBitmap = nullptr;
  int32_t FWidth = 0;
  int32_t FHeight = 0;
  int32_t FImageSize = 0;
  void* FBits = nullptr;
  cube::BITMAPINFOHEADER FHeader{};
  cube::BITMAPINFO FInfo{};
};
