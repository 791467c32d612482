// A device context backed by an in-memory image of pixel words, for tools and tests that need to
// read back what was presented.
#pragma once

#include <cstdint>
#include <vector>

#include "gdi/Gdi.h"

namespace cube {

class TImageDeviceContext final : public TDeviceContext {
 public:
  // Every pixel starts as Fill.
  TImageDeviceContext(int32_t Width, int32_t Height, uint32_t Fill = 0);

  void PutPixels(int32_t X, int32_t Y, int32_t Width, int32_t Height, const uint32_t* Pixels,
                 int32_t RowBytes) override;

  int32_t Width() const { return FWidth; }
  int32_t Height() const { return FHeight; }
  uint32_t Pixel(int32_t X, int32_t Y) const { return FPixels[size_t(Y) * FWidth + X]; }
  // How many blocks have been put: tests count presentations with it.
  int PutCount() const { return FPutCount; }

 private:
  int32_t FWidth;
  int32_t FHeight;
  std::vector<uint32_t> FPixels;
  int FPutCount = 0;
};

}  // namespace cube
