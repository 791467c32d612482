// TBitmap: the texture image. Empty (0 x 0) until a bitmap file is loaded into it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "bitmap/PixelFormat.h"
#include "image/PixelMemory.h"
#include "image/TextureImage.h"

namespace cube {
struct TDecodedBitmap;
}

class TBitmap {
 public:
  TBitmap() = default;

  // Replaces the image with the file's. A file that cannot be opened raises EFOpenError naming
  // it; one that is not a valid bitmap raises EInvalidGraphic ("Bitmap image is not valid"); an
  // image that memory cannot hold raises EOutOfMemory ("Not enough memory to load "NAME""). On
  // any error the image stays exactly as it was. An empty file gives an empty image.
  void LoadFromFile(const std::string& FileName);
  // The same from bytes already in memory. Both read a file by the same rules; from a file, an
  // uncompressed image's rows are read straight into the image's memory.
  void LoadFromMemory(const uint8_t* Data, size_t Size);

  int32_t Width() const { return FWidth; }
  int32_t Height() const { return FHeight; }
  TPixelFormat PixelFormat() const { return FPixelFormat; }

  // The first byte of row Row (0 is the top row as displayed). Raises EInvalidGraphic for a row
  // outside the image.
  const uint8_t* ScanLine(int32_t Row) const;

  // The view the textured rasterizer samples. Valid until the image changes; every load gives
  // it a new content id.
  cube::TTextureImage TextureImage() const;

 private:
  int32_t FWidth = 0;
  int32_t FHeight = 0;
  TPixelFormat FPixelFormat = pfDevice;
  bool FBottomUp = true;
  size_t FStride = 0;
  cube::TPixelMemory<uint8_t> FPixels;
  uint64_t FContentId = NewContentId();

  // Replaces the image with a decoded one, which cannot fail.
  void Take(cube::TDecodedBitmap&& Decoded);
  static uint64_t NewContentId();
};
