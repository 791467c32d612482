#include "bitmap/BmpDecoder.h"

#include <cstring>
#include <new>
#include <optional>

#include "bitmap/BmpLayout.h"
#include "bitmap/InvalidGraphic.h"
#include "bitmap/RleWalk.h"
#include "image/CheckedSize.h"

namespace cube {

void InvalidBitmap() {
  throw EInvalidGraphic(kInvalidBitmapMessage);
}

namespace {

constexpr size_t kFileHeaderBytes = 14;
constexpr uint32_t kCoreHeaderBytes = 12;
constexpr uint32_t kInfoHeaderBytes = 40;

constexpr uint32_t kRgb = 0, kRle8 = 1, kRle4 = 2, kBitFields = 3;

[[noreturn]] void Invalid() {
  InvalidBitmap();
}

// The header bytes every field is read from: the file header, the largest info header, and the
// bit-field masks that follow a 40-byte one.
constexpr size_t kHeadBytes = kFileHeaderBytes + 124;
static_assert(kHeadBytes >= kFileHeaderBytes + kInfoHeaderBytes + 12);

// The largest image, 32 bits a pixel, and its slack fit in one block of pixel memory, but in a
// 32-bit address space, where the sizes are checked against the block as well.
static_assert(sizeof(size_t) < 8 ||
              uint64_t(kMaxBitmapDimension) * kMaxBitmapDimension * 4 + kPixelSlack <=
                  kMaxPixelMemoryBytes);

// Whether Bytes fit one block of pixel memory and so a size_t: always in a 64-bit address space.
void NeedBlockOf(uint64_t Bytes) {
  if (Bytes > kMaxPixelMemoryBytes - kPixelSlack)
    throw std::bad_alloc();
}

// Little-endian reads of bytes held in memory that fail instead of reading past their end, and
// range checks against the size of the whole file, of which they may be only the head.
class Bytes {
 public:
  Bytes(const uint8_t* data, size_t size, uint64_t fileSize)
      : FData(data), FSize(size), FFileSize(fileSize) {}
  Bytes(const uint8_t* data, size_t size) : Bytes(data, size, size) {}
  // Whether the file holds count bytes from offset.
  bool Has(uint64_t offset, uint64_t count) const { return FitsIn(offset, count, FFileSize); }
  uint8_t U8(uint64_t at) const {
    if (!Held(at, 1))
      Invalid();
    return FData[at];
  }
  uint16_t U16(uint64_t at) const {
    if (!Held(at, 2))
      Invalid();
    return uint16_t(FData[at] | FData[at + 1] << 8);
  }
  uint32_t U32(uint64_t at) const {
    if (!Held(at, 4))
      Invalid();
    return uint32_t{FData[at]} | uint32_t{FData[at + 1]} << 8 | uint32_t{FData[at + 2]} << 16 |
           uint32_t{FData[at + 3]} << 24;
  }
  int32_t I32(uint64_t at) const { return static_cast<int32_t>(U32(at)); }

 private:
  // The head is the whole file, or the first kHeadBytes of it, beyond which no field lies.
  bool Held(uint64_t offset, uint64_t count) const { return FitsIn(offset, count, FSize); }

  const uint8_t* FData;
  size_t FSize;
  uint64_t FFileSize;
};

struct Header {
  int64_t width = 0;
  int64_t rows = 0;
  bool topDown = false;
  uint32_t bitCount = 0;
  uint32_t compression = kRgb;
  uint64_t colorsUsed = 0;
  uint32_t paletteEntryBytes = 4;
  uint64_t maskBytesAfterHeader = 0;
  uint32_t masks[3] = {0, 0, 0};  // red, green, blue for bit fields
};

Header ReadHeader(const Bytes& in, uint32_t headerBytes) {
  Header h;
  constexpr uint64_t at = kFileHeaderBytes;
  if (headerBytes == kCoreHeaderBytes) {
    h.width = in.U16(at + 4);
    h.rows = in.U16(at + 6);
    if (in.U16(at + 8) != 1)
      Invalid();
    h.bitCount = in.U16(at + 10);
    h.paletteEntryBytes = 3;
    if (h.bitCount != 1 && h.bitCount != 4 && h.bitCount != 8 && h.bitCount != 24)
      Invalid();
    return h;
  }
  const int64_t height = in.I32(at + 8);
  h.width = in.I32(at + 4);
  h.topDown = height < 0;
  h.rows = height < 0 ? -height : height;
  if (in.U16(at + 12) != 1)
    Invalid();
  h.bitCount = in.U16(at + 14);
  h.compression = in.U32(at + 16);
  h.colorsUsed = in.U32(at + 32);
  switch (h.compression) {
    case kRgb:
      if (h.bitCount != 1 && h.bitCount != 4 && h.bitCount != 8 && h.bitCount != 16 &&
          h.bitCount != 24 && h.bitCount != 32) {
        Invalid();
      }
      break;
    case kRle8:
    case kRle4:
      // Compressed rows are always stored bottom-up.
      if (h.bitCount != (h.compression == kRle8 ? 8u : 4u) || h.topDown)
        Invalid();
      break;
    case kBitFields: {
      if (h.bitCount != 16 && h.bitCount != 32)
        Invalid();
      // A 40-byte header is followed by the three masks; the larger ones hold them.
      const uint64_t masksAt = kFileHeaderBytes + kInfoHeaderBytes;
      if (headerBytes == kInfoHeaderBytes)
        h.maskBytesAfterHeader = 12;
      for (int i = 0; i < 3; ++i)
        h.masks[i] = in.U32(masksAt + 4 * i);
      break;
    }
    default:
      Invalid();  // JPEG, PNG and the rest are not bitmaps this program reads
  }
  return h;
}

TPixelFormat FormatOf(const Header& h) {
  switch (h.bitCount) {
    case 1:
      return pf1bit;
    case 4:
      return pf4bit;
    case 8:
      return pf8bit;
    case 16:
      return h.compression == kBitFields && h.masks[0] == 0xF800 && h.masks[1] == 0x07E0 &&
                     h.masks[2] == 0x001F
                 ? pf16bit
                 : pf15bit;
    case 24:
      return pf24bit;
    default:
      return pf32bit;
  }
}

// Expands RLE8 or RLE4 data into bottom-up rows of Stride bytes, which must be zero.
void DecodeRle(const Bytes& in, bool fourBit, uint64_t width, uint64_t rows, TDecodedBitmap& out) {
  WalkRle(in, fourBit, width, rows, [&](uint64_t x, uint64_t y, uint32_t count, auto index) {
    uint8_t* const row = out.Pixels.Data() + y * out.Stride;
    for (uint32_t i = 0; i < count; ++i, ++x) {
      uint8_t& byte = row[fourBit ? x / 2 : x];
      if (!fourBit) {
        byte = index(i);
      } else if (x % 2 == 0) {
        byte = uint8_t((byte & 0x0F) | (index(i) << 4));
      } else {
        byte = uint8_t((byte & 0xF0) | (index(i) & 0x0F));
      }
    }
  });
}

}  // namespace

TBmpLayout ReadBmpLayout(TBmpSource& Source) {
  const uint64_t fileSize = Source.Size();
  uint8_t head[kHeadBytes];
  const size_t headBytes = fileSize < kHeadBytes ? size_t(fileSize) : kHeadBytes;
  if (!Source.Read(0, head, headBytes))
    Invalid();
  const Bytes in(head, headBytes, fileSize);
  if (in.U8(0) != 'B' || in.U8(1) != 'M')
    Invalid();
  const uint64_t pixelsAt = in.U32(10);
  const uint32_t headerBytes = in.U32(kFileHeaderBytes);
  if (headerBytes != kCoreHeaderBytes && headerBytes != kInfoHeaderBytes && headerBytes != 52 &&
      headerBytes != 56 && headerBytes != 108 && headerBytes != 124) {
    Invalid();
  }
  if (!in.Has(kFileHeaderBytes, headerBytes))
    Invalid();
  const Header h = ReadHeader(in, headerBytes);
  if (h.width <= 0 || h.rows <= 0 || h.width > kMaxBitmapDimension ||
      h.rows > kMaxBitmapDimension) {
    Invalid();
  }

  // The colour table follows the header (and the masks of a 40-byte bit-field header). It must
  // lie inside the file even though the decoder needs only its size.
  const uint64_t paletteAt = kFileHeaderBytes + headerBytes + h.maskBytesAfterHeader;
  uint64_t colors = h.colorsUsed;
  if (h.bitCount <= 8) {
    const uint64_t most = uint64_t{1} << h.bitCount;
    if (colors == 0)
      colors = most;
    if (colors > most)
      Invalid();
  }
  if (!in.Has(paletteAt, colors * h.paletteEntryBytes))
    Invalid();
  if (pixelsAt < paletteAt || pixelsAt > fileSize)
    Invalid();
  const uint64_t available = fileSize - pixelsAt;

  // Width is at most 2^24 and bits at most 32, so the stride cannot overflow; the image size is
  // checked against the bytes present as it is formed.
  const uint64_t stride = (uint64_t(h.width) * h.bitCount + 31) / 32 * 4;
  TBmpLayout layout;
  layout.Width = static_cast<int32_t>(h.width);
  layout.Height = static_cast<int32_t>(h.rows);
  layout.BottomUp = !h.topDown;
  layout.BitCount = h.bitCount;
  layout.Storage = h.compression == kRle8        ? TBmpLayout::kRle8
                   : h.compression == kRle4      ? TBmpLayout::kRle4
                   : h.compression == kBitFields ? TBmpLayout::kBitFields
                                                 : TBmpLayout::kRgb;
  for (int i = 0; i < 3; ++i)
    layout.Masks[i] = h.masks[i];
  layout.PixelFormat = FormatOf(h);
  layout.PaletteAt = paletteAt;
  layout.Colors = colors;
  layout.PaletteEntryBytes = h.paletteEntryBytes;
  layout.PixelsAt = pixelsAt;
  layout.Available = available;
  layout.Stride = static_cast<size_t>(stride);

  // Rows beyond the end of the file, or more than the compressed data can describe.
  const bool rle = layout.Rle();
  const uint64_t mostBytes =
      rle ? CheckedProduct({int64_t(available), kMaxRleExpansion}, UINT64_MAX).value_or(UINT64_MAX)
          : available;
  const std::optional<uint64_t> size = CheckedProduct({int64_t(stride), h.rows}, mostBytes);
  if (!size || (rle && available == 0))
    Invalid();
  NeedBlockOf(*size);
  layout.Bytes = static_cast<size_t>(*size);
  return layout;
}

TDecodedBitmap DecodeBmp(TBmpSource& Source) {
  TDecodedBitmap out;
  if (Source.Size() == 0)
    return out;
  const TBmpLayout layout = ReadBmpLayout(Source);
  out.Width = layout.Width;
  out.Height = layout.Height;
  out.PixelFormat = layout.PixelFormat;
  out.BottomUp = layout.BottomUp;
  out.Stride = layout.Stride;

  const size_t bytes = layout.Bytes;
  out.Pixels = TPixelMemory<uint8_t>(bytes + kPixelSlack);
  uint8_t* const pixels = out.Pixels.Data();
  if (layout.Rle()) {
    // Pixels that the runs skip stay 0.
    std::memset(pixels, 0, bytes + kPixelSlack);
    NeedBlockOf(layout.Available);
    TPixelMemory<uint8_t> data(static_cast<size_t>(layout.Available));
    if (!Source.Read(layout.PixelsAt, data.Data(), data.Size()))
      Invalid();
    DecodeRle(Bytes(data.Data(), data.Size()), layout.Storage == TBmpLayout::kRle4,
              uint64_t(layout.Width), uint64_t(layout.Height), out);
    return out;
  }
  // Uncompressed rows are already the image's rows: they are read where they will stay.
  if (!Source.Read(layout.PixelsAt, pixels, bytes))
    Invalid();
  std::memset(pixels + bytes, 0, kPixelSlack);
  return out;
}

TDecodedBitmap DecodeBmp(const uint8_t* Data, size_t Size) {
  class MemorySource final : public TBmpSource {
   public:
    MemorySource(const uint8_t* data, size_t size) : FData(data), FSize(size) {}
    uint64_t Size() const override { return FSize; }
    bool Read(uint64_t offset, uint8_t* to, size_t count) override {
      if (!FitsIn(offset, count, FSize))
        return false;
      if (count > 0)
        std::memcpy(to, FData + offset, count);
      return true;
    }

   private:
    const uint8_t* FData;
    size_t FSize;
  } source(Data, Size);
  return DecodeBmp(source);
}

}  // namespace cube
