// A surface that records every pixel store in order, for checking what a rasterizer wrote, in
// which order, and that it wrote nothing twice.
#pragma once

#include <cstdint>
#include <vector>

namespace cube {

struct PixelWrite {
  int32_t x, y;
  uint32_t word;
  friend bool operator==(const PixelWrite&, const PixelWrite&) = default;
};

class RecordingSurface {
 public:
  RecordingSurface(int32_t width, int32_t height) : FWidth(width), FHeight(height) {}
  int32_t Width() const { return FWidth; }
  int32_t Height() const { return FHeight; }
  void SetPixel(int32_t x, int32_t y, uint32_t word) { Writes.push_back({x, y, word}); }

  std::vector<PixelWrite> Writes;

 private:
  int32_t FWidth, FHeight;
};

}  // namespace cube
