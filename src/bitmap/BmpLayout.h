// What a bitmap file's headers say of its pixels, every size and offset checked against the
// file's size. Decoding the whole image and reading a preview of it both start from it, so that
// both take exactly the same files and refuse the same ones.
#pragma once

#include <cstddef>
#include <cstdint>

#include "bitmap/BmpDecoder.h"
#include "bitmap/PixelFormat.h"

namespace cube {

struct TBmpLayout {
  enum TStorage { kRgb, kRle8, kRle4, kBitFields };

  int32_t Width = 0;
  int32_t Height = 0;
  bool BottomUp = true;
  uint32_t BitCount = 0;
  TStorage Storage = kRgb;
  uint32_t Masks[3] = {0, 0, 0};  // red, green, blue, for bit fields
  TPixelFormat PixelFormat = pfDevice;
  // The colour table: Colors entries of PaletteEntryBytes each (blue, green, red[, unused]).
  uint64_t PaletteAt = 0;
  uint64_t Colors = 0;
  uint32_t PaletteEntryBytes = 4;
  // The rows, or the compressed data, run from PixelsAt to the end of the file.
  uint64_t PixelsAt = 0;
  uint64_t Available = 0;
  // An uncompressed row's bytes (bits per pixel times width, rounded up to 4 bytes), and all
  // Height rows': never more than the file holds from PixelsAt, nor, compressed, more than its
  // data can describe.
  size_t Stride = 0;
  size_t Bytes = 0;

  bool Rle() const { return Storage == kRle8 || Storage == kRle4; }
};

// The layout of a file of at least one byte. Throws EInvalidGraphic for headers that do not
// describe a complete, consistent bitmap within the file.
TBmpLayout ReadBmpLayout(TBmpSource& Source);

// Raises EInvalidGraphic ("Bitmap image is not valid").
[[noreturn]] void InvalidBitmap();

}  // namespace cube
