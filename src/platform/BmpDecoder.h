// Reads a Windows bitmap file held in memory. Every size and offset in the file is checked
// against the bytes actually present before anything is allocated or read.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/PixelFormat.h"

namespace cube {

// A decoded image keeps its rows as the file stores them: the same stride (bits per pixel times
// width, rounded up to 4 bytes) and the same order, bottom-up or top-down. RLE images are
// expanded to their uncompressed 4- or 8-bit rows.
struct TDecodedBitmap {
  int32_t Width = 0;
  int32_t Height = 0;
  TPixelFormat PixelFormat = pfDevice;
  bool BottomUp = true;
  size_t Stride = 0;
  std::vector<uint8_t> Pixels;  // Height rows in memory order, then kPixelSlack zero bytes
};

// Zero bytes after the last row, so that a reader may fetch a whole 32-bit word at any texel.
inline constexpr size_t kPixelSlack = 4;

// The largest width or height accepted; anything larger is not taken for a real image.
inline constexpr int64_t kMaxBitmapDimension = int64_t{1} << 24;

// An RLE image may expand to at most this many bytes of rows per byte of compressed data: an
// encoded run turns 2 bytes into at most 255 pixels, so an honest file stays well below it, and
// a small file cannot make the decoder allocate a huge image.
inline constexpr int64_t kMaxRleExpansion = 256;

// Throws EInvalidGraphic ("Bitmap image is not valid") for anything that is not a complete,
// consistent bitmap. No bytes: an empty 0 x 0 image.
TDecodedBitmap DecodeBmp(const uint8_t* Data, size_t Size);

}  // namespace cube
