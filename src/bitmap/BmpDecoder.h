// Reads a Windows bitmap file, from memory or from an open file, by the same rules. Every size
// and offset in its headers is checked against the file's size before anything is allocated or
// read, and the rows are then read straight into the image's own memory.
#pragma once

#include <cstddef>
#include <cstdint>

#include "bitmap/PixelFormat.h"
#include "image/PixelMemory.h"

namespace cube {

// Where a bitmap file's bytes come from.
class TBmpSource {
 public:
  virtual ~TBmpSource() = default;
  // The file's size: every size and offset in its headers is checked against it.
  virtual uint64_t Size() const = 0;
  // Copies Count bytes from Offset into To. False when the source ends before them (a file that
  // has shrunk since its size was taken).
  virtual bool Read(uint64_t Offset, uint8_t* To, size_t Count) = 0;
};

// A decoded image keeps its rows as the file stores them: the same stride (bits per pixel times
// width, rounded up to 4 bytes) and the same order, bottom-up or top-down. RLE images are
// expanded to their uncompressed 4- or 8-bit rows.
struct TDecodedBitmap {
  int32_t Width = 0;
  int32_t Height = 0;
  TPixelFormat PixelFormat = pfDevice;
  bool BottomUp = true;
  size_t Stride = 0;
  TPixelMemory<uint8_t> Pixels;  // Height rows in memory order, then kPixelSlack zero bytes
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
// consistent bitmap, before allocating more than the file's bytes can fill. No bytes: an empty
// 0 x 0 image.
TDecodedBitmap DecodeBmp(TBmpSource& Source);
// The same from bytes in memory.
TDecodedBitmap DecodeBmp(const uint8_t* Data, size_t Size);

}  // namespace cube
