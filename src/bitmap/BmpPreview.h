// A bitmap file's picture made small enough for a preview box, read from the file without
// decoding it whole: only the rows and texels the box shows are read, so that a photo of
// thousands of pixels a side costs a few hundred small reads and memory for the box alone.
// The headers are checked exactly as the decoder checks them (BmpLayout.h): a file that does
// not load gives no preview either.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "bitmap/BmpDecoder.h"

namespace cube {

struct TBmpPreview {
  // The picture's size in the box's pixels; 0 x 0 for an empty file, which has no picture.
  int32_t Width = 0;
  int32_t Height = 0;
  // Pixel words 0x00RRGGBB, the top row first.
  std::vector<uint32_t> Pixels;
};

// The size an image of Width x Height texels is shown at in a box of BoxWidth x BoxHeight
// pixels: enlarged by the largest whole factor that fits, so that every texel is a square of
// whole pixels, or reduced to fit the box with its proportions kept. Never 0 on either side.
struct TFittedSize {
  int32_t Width;
  int32_t Height;
};
TFittedSize FitInBox(int64_t Width, int64_t Height, int32_t BoxWidth, int32_t BoxHeight);

// Each pixel of the box shows the texel nearest its centre. Raises EInvalidGraphic for every
// file that the decoder refuses, also for RLE data that goes wrong after the last texel shown.
// The box must be at least 1 x 1.
TBmpPreview ReadBmpPreview(TBmpSource& Source, int32_t BoxWidth, int32_t BoxHeight);
// From a named file, through the same checks as TBitmap::LoadFromFile: EFOpenError for one that
// cannot be opened or is not a regular file, EInvalidGraphic for one too long to be a bitmap.
TBmpPreview ReadBmpPreview(const std::string& FileName, int32_t BoxWidth, int32_t BoxHeight);

}  // namespace cube
