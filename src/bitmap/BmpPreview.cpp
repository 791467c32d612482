#include "bitmap/BmpPreview.h"

#include <algorithm>
#include <bit>
#include <cstring>

#include "bitmap/BitmapFile.h"
#include "bitmap/BmpLayout.h"
#include "bitmap/RleWalk.h"
#include "image/CheckedSize.h"

namespace cube {

namespace {

// Rows up to this long are read whole; from a longer one only the texels shown are read, one
// small read each, so that no row of a huge image is ever held.
constexpr size_t kWholeRowBytes = size_t{256} << 10;
// The compressed data is read through a window of this size.
constexpr size_t kRleWindowBytes = size_t{64} << 10;

// The texel nearest the centre of pixel Index of Count pixels that show Texels texels.
uint64_t NearestTexel(uint64_t Index, uint64_t Count, uint64_t Texels) {
  return (2 * Index + 1) * Texels / (2 * Count);
}

// One colour channel of a packed pixel, scaled to 0..255: the bits of Mask, a contiguous run in
// every file this matters for.
uint32_t Channel(uint32_t Value, uint32_t Mask) {
  if (Mask == 0)
    return 0;
  const int shift = std::countr_zero(Mask);
  const uint64_t most = Mask >> shift;
  const uint64_t value = (Value & Mask) >> shift;
  return uint32_t((value * 255 + most / 2) / most);
}

// Turns the stored texels of one row into pixel words, as the decoder's formats mean them.
class TTexelColors {
 public:
  TTexelColors(TBmpSource& Source, const TBmpLayout& Layout) : FLayout(Layout) {
    if (Layout.BitCount <= 8) {
      // At most 256 entries of at most 4 bytes, inside the file: the layout checked both.
      std::vector<uint8_t> table(size_t(Layout.Colors) * Layout.PaletteEntryBytes);
      if (!Source.Read(Layout.PaletteAt, table.data(), table.size()))
        InvalidBitmap();
      for (size_t i = 0; i < size_t(Layout.Colors); ++i) {
        const uint8_t* entry = table.data() + i * Layout.PaletteEntryBytes;
        FPalette.push_back(uint32_t{entry[0]} | uint32_t{entry[1]} << 8 | uint32_t{entry[2]} << 16);
      }
    }
    if (Layout.Storage == TBmpLayout::kBitFields) {
      std::copy(Layout.Masks, Layout.Masks + 3, FMasks);
    } else if (Layout.BitCount == 16) {  // five bits each
      FMasks[0] = 0x7C00;
      FMasks[1] = 0x03E0;
      FMasks[2] = 0x001F;
    } else {
      FMasks[0] = 0xFF0000;
      FMasks[1] = 0x00FF00;
      FMasks[2] = 0x0000FF;
    }
  }

  // An index outside a short colour table shows black.
  uint32_t OfIndex(uint32_t Index) const { return Index < FPalette.size() ? FPalette[Index] : 0; }

  // Texel X of a row that starts at Row.
  uint32_t At(const uint8_t* Row, uint64_t X) const {
    switch (FLayout.BitCount) {
      case 1:
        return OfIndex((Row[X / 8] >> (7 - X % 8)) & 1);
      case 4:
        return OfIndex((Row[X / 2] >> (X % 2 == 0 ? 4 : 0)) & 0x0F);
      case 8:
        return OfIndex(Row[X]);
      case 16:
        return Packed(uint32_t{Row[2 * X]} | uint32_t{Row[2 * X + 1]} << 8);
      case 24:
        return uint32_t{Row[3 * X]} | uint32_t{Row[3 * X + 1]} << 8 |
               uint32_t{Row[3 * X + 2]} << 16;
      default: {
        const uint8_t* p = Row + 4 * X;
        return Packed(uint32_t{p[0]} | uint32_t{p[1]} << 8 | uint32_t{p[2]} << 16 |
                      uint32_t{p[3]} << 24);
      }
    }
  }

 private:
  uint32_t Packed(uint32_t Value) const {
    return Channel(Value, FMasks[0]) << 16 | Channel(Value, FMasks[1]) << 8 |
           Channel(Value, FMasks[2]);
  }

  const TBmpLayout& FLayout;
  std::vector<uint32_t> FPalette;
  uint32_t FMasks[3] = {0, 0, 0};
};

// Where each pixel of the box takes its texel from: a column of the image for each column of
// the box, a row (counted from the top as displayed) for each row.
struct TSampling {
  std::vector<uint64_t> Columns;
  std::vector<uint64_t> Rows;
};

// A pixel row that shows the same image row as the one above it is a copy of it.
void CopyRepeatedRows(const TSampling& Sampling, TBmpPreview& Out) {
  const size_t width = size_t(Out.Width);
  for (size_t i = 1; i < Sampling.Rows.size(); ++i)
    if (Sampling.Rows[i] == Sampling.Rows[i - 1])
      std::copy_n(Out.Pixels.begin() + (i - 1) * width, width, Out.Pixels.begin() + i * width);
}

void ReadRows(TBmpSource& Source, const TBmpLayout& Layout, const TTexelColors& Colors,
              const TSampling& Sampling, TBmpPreview& Out) {
  const size_t width = size_t(Out.Width);
  std::vector<uint8_t> row;
  const bool whole = Layout.Stride <= kWholeRowBytes;
  if (whole)
    row.resize(Layout.Stride);
  for (size_t i = 0; i < Sampling.Rows.size(); ++i) {
    if (i > 0 && Sampling.Rows[i] == Sampling.Rows[i - 1])
      continue;
    const uint64_t v = Sampling.Rows[i];
    const uint64_t memoryRow = Layout.BottomUp ? uint64_t(Layout.Height) - 1 - v : v;
    // Inside the file: all Height rows are (Layout.Bytes).
    const uint64_t rowAt = Layout.PixelsAt + memoryRow * Layout.Stride;
    uint32_t* const to = Out.Pixels.data() + i * width;
    if (whole) {
      if (!Source.Read(rowAt, row.data(), row.size()))
        InvalidBitmap();
      for (size_t j = 0; j < width; ++j)
        to[j] = Colors.At(row.data(), Sampling.Columns[j]);
      continue;
    }
    // The bytes of one texel (the byte that holds it, below 8 bits), read alone and taken as
    // the texel at the start of a row, or at its place within that byte.
    const uint64_t bits = Layout.BitCount;
    const uint64_t texelBytes = bits >= 8 ? bits / 8 : 1;
    for (size_t j = 0; j < width; ++j) {
      const uint64_t u = Sampling.Columns[j];
      uint8_t texel[4];
      if (!Source.Read(rowAt + u * bits / 8, texel, size_t(texelBytes)))
        InvalidBitmap();
      to[j] = Colors.At(texel, bits >= 8 ? 0 : u % (8 / bits));
    }
  }
  CopyRepeatedRows(Sampling, Out);
}

// The compressed data, from the file through a window that moves forward as it is read.
class TWindowedData {
 public:
  TWindowedData(TBmpSource& Source, uint64_t At, uint64_t Size)
      : FSource(Source), FAt(At), FSize(Size), FWindow(kRleWindowBytes) {}
  bool Has(uint64_t At, uint64_t Count) const { return FitsIn(At, Count, FSize); }
  uint8_t U8(uint64_t At) {
    if (At >= FSize)
      InvalidBitmap();
    if (At < FStart || At - FStart >= FHeld) {
      FStart = At;
      FHeld = size_t(std::min<uint64_t>(FWindow.size(), FSize - At));
      if (!FSource.Read(FAt + At, FWindow.data(), FHeld))
        InvalidBitmap();
    }
    return FWindow[size_t(At - FStart)];
  }

 private:
  TBmpSource& FSource;
  uint64_t FAt, FSize;
  std::vector<uint8_t> FWindow;
  uint64_t FStart = 0;
  size_t FHeld = 0;
};

// Walks all of the data, so that it is checked as the decoder checks it, and keeps the texels
// shown. Pixels the runs skip are index 0, as in the decoded image.
void ReadRle(TBmpSource& Source, const TBmpLayout& Layout, const TTexelColors& Colors,
             const TSampling& Sampling, TBmpPreview& Out) {
  std::fill(Out.Pixels.begin(), Out.Pixels.end(), Colors.OfIndex(0));
  const size_t width = size_t(Out.Width);
  const uint64_t height = uint64_t(Layout.Height);
  TWindowedData data(Source, Layout.PixelsAt, Layout.Available);
  WalkRle(data, Layout.Storage == TBmpLayout::kRle4, uint64_t(Layout.Width), height,
          [&](uint64_t x, uint64_t y, uint32_t count, auto index) {
            // The first pixel row that shows this image row, if any does.
            const uint64_t v = height - 1 - y;
            const auto row = std::lower_bound(Sampling.Rows.begin(), Sampling.Rows.end(), v);
            if (row == Sampling.Rows.end() || *row != v)
              return;
            uint32_t* const to = Out.Pixels.data() + size_t(row - Sampling.Rows.begin()) * width;
            auto column = std::lower_bound(Sampling.Columns.begin(), Sampling.Columns.end(), x);
            for (; column != Sampling.Columns.end() && *column - x < count; ++column)
              to[column - Sampling.Columns.begin()] = Colors.OfIndex(index(uint32_t(*column - x)));
          });
  CopyRepeatedRows(Sampling, Out);
}

}  // namespace

TFittedSize FitInBox(int64_t Width, int64_t Height, int32_t BoxWidth, int32_t BoxHeight) {
  const int64_t boxWidth = std::max(BoxWidth, 1), boxHeight = std::max(BoxHeight, 1);
  Width = std::max<int64_t>(Width, 1);
  Height = std::max<int64_t>(Height, 1);
  if (Width <= boxWidth && Height <= boxHeight) {
    const int64_t factor = std::min(boxWidth / Width, boxHeight / Height);
    return {int32_t(Width * factor), int32_t(Height * factor)};
  }
  // The side that fills the box, and the other rounded to the nearest pixel: the product is at
  // most 2^24 times 2^31.
  if (Width * boxHeight >= Height * boxWidth)
    return {int32_t(boxWidth),
            int32_t(std::max<int64_t>(1, (Height * boxWidth + Width / 2) / Width))};
  return {int32_t(std::max<int64_t>(1, (Width * boxHeight + Height / 2) / Height)),
          int32_t(boxHeight)};
}

TBmpPreview ReadBmpPreview(TBmpSource& Source, int32_t BoxWidth, int32_t BoxHeight) {
  TBmpPreview out;
  if (Source.Size() == 0)
    return out;  // loads as an empty image: nothing to show
  const TBmpLayout layout = ReadBmpLayout(Source);
  const TFittedSize size = FitInBox(layout.Width, layout.Height, BoxWidth, BoxHeight);
  TSampling sampling;
  for (int32_t j = 0; j < size.Width; ++j)
    sampling.Columns.push_back(
        NearestTexel(uint64_t(j), uint64_t(size.Width), uint64_t(layout.Width)));
  for (int32_t i = 0; i < size.Height; ++i)
    sampling.Rows.push_back(
        NearestTexel(uint64_t(i), uint64_t(size.Height), uint64_t(layout.Height)));
  const TTexelColors colors(Source, layout);
  out.Width = size.Width;
  out.Height = size.Height;
  out.Pixels.assign(size_t(size.Width) * size_t(size.Height), 0);
  if (layout.Rle())
    ReadRle(Source, layout, colors, sampling, out);
  else
    ReadRows(Source, layout, colors, sampling, out);
  return out;
}

TBmpPreview ReadBmpPreview(const std::string& FileName, int32_t BoxWidth, int32_t BoxHeight) {
  TBitmapFile file(FileName);
  return ReadBmpPreview(file, BoxWidth, BoxHeight);
}

}  // namespace cube
