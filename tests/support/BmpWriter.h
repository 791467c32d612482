// Writes bitmap files in memory for the loader's tests and the fuzzer's seed corpus: every
// header kind, bit depth and row order, with fields that can be set to lie.
#pragma once

#include <cstdint>
#include <cstring>
#include <optional>
#include <vector>

namespace cube {

struct BmpSpec {
  uint32_t headerBytes = 40;  // 12, 40, 52, 56, 108 or 124
  int32_t width = 4;
  int32_t height = 3;  // negative: rows stored top-down
  uint16_t planes = 1;
  uint16_t bitCount = 24;
  uint32_t compression = 0;  // 0 RGB, 1 RLE8, 2 RLE4, 3 bit fields
  uint32_t colorsUsed = 0;
  std::vector<uint32_t> masks;                    // bit fields: red, green, blue
  std::optional<uint32_t> paletteEntries;         // default: 2^bitCount up to 8 bits, else 0
  std::optional<uint32_t> pixelOffset;            // default: right after the palette
  std::optional<std::vector<uint8_t>> pixelData;  // default: generated rows, see below
};

inline void PutU16(std::vector<uint8_t>& out, size_t at, uint32_t v) {
  out[at] = uint8_t(v);
  out[at + 1] = uint8_t(v >> 8);
}
inline void PutU32(std::vector<uint8_t>& out, size_t at, uint32_t v) {
  for (int i = 0; i < 4; ++i)
    out[at + i] = uint8_t(v >> (8 * i));
}

inline size_t RowStride(int32_t width, uint16_t bitCount) {
  return (size_t(width < 0 ? -int64_t(width) : width) * bitCount + 31) / 32 * 4;
}

// Generated rows say where they are. For 24 bits texel (u, v), v counted from the top row as
// displayed, is blue = u, green = v, red = 0x80; other depths get a byte pattern of the row
// in file order.
inline std::vector<uint8_t> GeneratedRows(const BmpSpec& s) {
  const size_t stride = RowStride(s.width, s.bitCount);
  const int32_t rows = s.height < 0 ? -s.height : s.height;
  std::vector<uint8_t> data(stride * size_t(rows), 0);
  for (int32_t r = 0; r < rows; ++r) {
    uint8_t* row = data.data() + size_t(r) * stride;
    const int32_t v = s.height < 0 ? r : rows - 1 - r;
    if (s.bitCount == 24) {
      for (int32_t u = 0; u < s.width; ++u) {
        row[3 * u] = uint8_t(u);
        row[3 * u + 1] = uint8_t(v);
        row[3 * u + 2] = 0x80;
      }
    } else {
      for (size_t i = 0; i < (size_t(s.width) * s.bitCount + 7) / 8; ++i)
        row[i] = uint8_t(r * 31 + i * 7 + 1);
    }
  }
  return data;
}

inline std::vector<uint8_t> WriteBmp(const BmpSpec& s) {
  const bool core = s.headerBytes == 12;
  const uint32_t entryBytes = core ? 3 : 4;
  const uint32_t entries = s.paletteEntries.value_or(s.bitCount <= 8 ? 1u << s.bitCount : 0u);
  const size_t maskBytes = (s.headerBytes == 40 && s.compression == 3) ? 12 : 0;
  const size_t paletteAt = 14 + s.headerBytes + maskBytes;
  const size_t pixelsAt = s.pixelOffset.value_or(uint32_t(paletteAt + entries * entryBytes));
  const std::vector<uint8_t> pixels = s.pixelData.value_or(GeneratedRows(s));

  std::vector<uint8_t> out(std::max(pixelsAt, paletteAt + entries * entryBytes) + pixels.size());
  out[0] = 'B';
  out[1] = 'M';
  PutU32(out, 2, uint32_t(out.size()));
  PutU32(out, 10, uint32_t(pixelsAt));
  PutU32(out, 14, s.headerBytes);
  if (core) {
    PutU16(out, 18, uint32_t(s.width));
    PutU16(out, 20, uint32_t(s.height));
    PutU16(out, 22, s.planes);
    PutU16(out, 24, s.bitCount);
  } else {
    PutU32(out, 18, uint32_t(s.width));
    PutU32(out, 22, uint32_t(s.height));
    PutU16(out, 26, s.planes);
    PutU16(out, 28, s.bitCount);
    PutU32(out, 30, s.compression);
    PutU32(out, 34, uint32_t(pixels.size()));
    PutU32(out, 46, s.colorsUsed);
    for (size_t i = 0; i < s.masks.size() && 54 + 4 * i + 4 <= out.size(); ++i)
      PutU32(out, 54 + 4 * i, s.masks[i]);
  }
  for (uint32_t i = 0; i < entries; ++i)  // a grey ramp
    for (uint32_t b = 0; b < 3; ++b)
      out[paletteAt + i * entryBytes + b] = uint8_t(i * 17);
  if (!pixels.empty())
    std::memcpy(out.data() + pixelsAt, pixels.data(), pixels.size());
  return out;
}

// A 5 x 3 RLE8 image, bottom row first: an encoded run, an absolute run, end of line, a delta
// from the middle row to the top one, an encoded run there, and the end. Rows: bottom
// {7, 7, 9, 8, 6}, middle all 0, top {0, 0, 4, 4, 4}.
inline BmpSpec SampleRle8() {
  BmpSpec spec;
  spec.bitCount = 8;
  spec.compression = 1;
  spec.width = 5;
  spec.height = 3;
  spec.pixelData = std::vector<uint8_t>{2, 7, 0, 3, 9, 8, 6, 0, 0, 0, 0, 2, 2, 1, 3, 4, 0, 1};
  return spec;
}

}  // namespace cube
