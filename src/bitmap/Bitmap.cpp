#include "bitmap/Bitmap.h"

#include <new>

#include "bitmap/BitmapFile.h"
#include "bitmap/BmpDecoder.h"
#include "bitmap/InvalidGraphic.h"
#include "bitmap/OutOfMemory.h"

using cube::DecodeBmp;
using cube::TDecodedBitmap;

void TBitmap::LoadFromFile(const std::string& FileName) {
  cube::TBitmapFile source(FileName);
  try {
    Take(DecodeBmp(source));
  } catch (const std::bad_alloc&) {
    // The rows of an image the file can fill did not fit in memory: the one thing the user can
    // act on is which file it was.
    throw EOutOfMemory(cube::NotEnoughMemoryToLoad(FileName));
  }
}

void TBitmap::LoadFromMemory(const uint8_t* Data, size_t Size) {
  Take(DecodeBmp(Data, Size));
}

void TBitmap::Take(TDecodedBitmap&& Decoded) {
  FWidth = Decoded.Width;
  FHeight = Decoded.Height;
  FPixelFormat = Decoded.PixelFormat;
  FBottomUp = Decoded.BottomUp;
  FStride = Decoded.Stride;
  FPixels = std::move(Decoded.Pixels);
  FContentId = NewContentId();
}

const uint8_t* TBitmap::ScanLine(int32_t Row) const {
  if (Row < 0 || Row >= FHeight)
    throw EInvalidGraphic("Scan line index out of range");
  const size_t memoryRow = FBottomUp ? size_t(FHeight - 1 - Row) : size_t(Row);
  return FPixels.Data() + memoryRow * FStride;
}

cube::TTextureImage TBitmap::TextureImage() const {
  cube::TTextureImage view;
  view.Width = FWidth;
  view.Height = FHeight;
  view.Is24Bit = FPixelFormat == pf24bit;
  view.ScanLine0 = FHeight > 0 ? ScanLine(0) : nullptr;
  view.Stride = static_cast<ptrdiff_t>(FStride);
  view.BottomUp = FBottomUp;
  view.ContentId = FContentId;
  return view;
}

uint64_t TBitmap::NewContentId() {
  // One thread: a plain count from 1 never repeats within a run.
  static uint64_t last = 0;
  return ++last;
}
