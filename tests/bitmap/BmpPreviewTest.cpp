// The preview of a bitmap file: the texels the decoder reads, at the size the box shows them,
// taken from a few rows of the file; and exactly the decoder's refusals.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <fstream>
#include <string>

#include "bitmap/Bitmap.h"
#include "bitmap/BmpPreview.h"
#include "bitmap/InvalidGraphic.h"
#include "image/CheckedSize.h"
#include "support/BmpWriter.h"

using namespace cube;

namespace {

// A file's bytes in memory, counting what is read of them.
class CountingSource final : public TBmpSource {
 public:
  explicit CountingSource(const std::vector<uint8_t>& bytes) : FBytes(bytes) {}
  uint64_t Size() const override { return FBytes.size(); }
  bool Read(uint64_t offset, uint8_t* to, size_t count) override {
    if (!FitsIn(offset, count, FBytes.size()))
      return false;
    if (count > 0)
      std::memcpy(to, FBytes.data() + offset, count);
    FRead += count;
    return true;
  }
  uint64_t BytesRead() const { return FRead; }

 private:
  const std::vector<uint8_t>& FBytes;
  uint64_t FRead = 0;
};

TBmpPreview Preview(const std::vector<uint8_t>& bytes, int32_t box) {
  CountingSource source(bytes);
  return ReadBmpPreview(source, box, box);
}

// The colour the test writer's palette gives index i: a grey of i * 17 (mod 256).
uint32_t Grey(uint32_t i) {
  return uint8_t(i * 17) * 0x010101u;
}

uint32_t Scaled(uint32_t value, uint32_t mask) {
  int shift = 0;
  while (((mask >> shift) & 1) == 0)
    ++shift;
  return (((value & mask) >> shift) * 255 + (mask >> shift) / 2) / (mask >> shift);
}

// Texel (u, v) of a decoded image as a pixel word, v from the top, worked out here from the
// decoder's rows: palette indices through the writer's grey ramp, packed pixels by their masks.
uint32_t DecodedTexel(const TBitmap& image, const BmpSpec& spec, int32_t u, int32_t v) {
  const uint8_t* row = image.ScanLine(v);
  switch (spec.bitCount) {
    case 1:
      return Grey((row[u / 8] >> (7 - u % 8)) & 1);
    case 4:
      return Grey((row[u / 2] >> (u % 2 ? 0 : 4)) & 15);
    case 8:
      return Grey(row[u]);
    case 24:
      return row[3 * u] | row[3 * u + 1] << 8 | row[3 * u + 2] << 16;
  }
  uint32_t value = 0;
  for (int b = 0; b < spec.bitCount / 8; ++b)
    value |= uint32_t(row[spec.bitCount / 8 * u + b]) << (8 * b);
  std::vector<uint32_t> masks = spec.masks;
  if (masks.empty())
    masks = spec.bitCount == 16 ? std::vector<uint32_t>{0x7C00, 0x03E0, 0x001F}
                                : std::vector<uint32_t>{0xFF0000, 0x00FF00, 0x0000FF};
  return Scaled(value, masks[0]) << 16 | Scaled(value, masks[1]) << 8 | Scaled(value, masks[2]);
}

// Every pixel of the preview is the texel nearest its centre, as the decoder reads it.
void ExpectShowsTheDecodedTexels(const BmpSpec& spec, int32_t box, const std::string& what) {
  const std::vector<uint8_t> file = WriteBmp(spec);
  TBitmap image;
  image.LoadFromMemory(file.data(), file.size());
  const TBmpPreview preview = Preview(file, box);
  const TFittedSize fitted = FitInBox(image.Width(), image.Height(), box, box);
  ASSERT_EQ(preview.Width, fitted.Width) << what;
  ASSERT_EQ(preview.Height, fitted.Height) << what;
  ASSERT_EQ(preview.Pixels.size(), size_t(preview.Width) * size_t(preview.Height)) << what;
  for (int32_t y = 0; y < preview.Height; ++y)
    for (int32_t x = 0; x < preview.Width; ++x) {
      // The centre of pixel x is at (x + 1/2) / Width of the image's width.
      const int32_t u = int32_t((2 * int64_t(x) + 1) * image.Width() / (2 * preview.Width));
      const int32_t v = int32_t((2 * int64_t(y) + 1) * image.Height() / (2 * preview.Height));
      ASSERT_EQ(preview.Pixels[size_t(y) * preview.Width + x], DecodedTexel(image, spec, u, v))
          << what << ": pixel " << x << ", " << y << " (texel " << u << ", " << v << ")";
    }
}

}  // namespace

TEST(BmpPreview, FitsTheBoxWithWholeTexelsOrByReducing) {
  struct Case {
    int64_t width, height;
    int32_t box;
    TFittedSize fitted;
  };
  const Case cases[] = {
      {16, 16, 160, {160, 160}},      // ten pixels a texel
      {16, 16, 320, {320, 320}},      // the same box at 200 %
      {256, 256, 320, {256, 256}},    // 1.25 would make uneven texels: one pixel each
      {100, 50, 320, {300, 150}},     // the side that fits least decides the factor
      {256, 128, 160, {160, 80}},     // reduced, proportions kept
      {8000, 6000, 160, {160, 120}},  // a photo
      {1, 100000, 160, {1, 160}},     // never 0 wide
      {100000, 3, 160, {160, 1}},    {1, 1, 1, {1, 1}},
  };
  for (const Case& c : cases) {
    const TFittedSize got = FitInBox(c.width, c.height, c.box, c.box);
    EXPECT_EQ(got.Width, c.fitted.Width) << c.width << " x " << c.height << " in " << c.box;
    EXPECT_EQ(got.Height, c.fitted.Height) << c.width << " x " << c.height << " in " << c.box;
  }
}

TEST(BmpPreview, ShowsTheTexelsTheDecoderReadsInEveryFormat) {
  struct Case {
    std::string what;
    BmpSpec spec;
  };
  auto spec = [](uint16_t bits, int32_t width, int32_t height, uint32_t compression = 0,
                 std::vector<uint32_t> masks = {}, uint32_t header = 40) {
    BmpSpec s;
    s.bitCount = bits;
    s.width = width;
    s.height = height;
    s.compression = compression;
    s.masks = std::move(masks);
    s.headerBytes = header;
    return s;
  };
  BmpSpec rle4 = SampleRle8();
  rle4.bitCount = 4;
  rle4.compression = 2;
  // 5 x 2: an encoded run alternating two nibbles, an absolute run, a delta over the rest.
  rle4.height = 2;
  rle4.pixelData = std::vector<uint8_t>{5, 0x1E, 0, 0, 0, 3, 0x4C, 0x20, 0, 2, 2, 0, 0, 1};
  const Case cases[] = {
      {"1 bit", spec(1, 13, 5)},
      {"4 bits", spec(4, 7, 3)},
      {"8 bits", spec(8, 5, 4)},
      {"8 bits, 12-byte header", spec(8, 5, 4, 0, {}, 12)},
      {"16 bits, five each", spec(16, 6, 3)},
      {"16 bits, 5-6-5 fields", spec(16, 6, 3, 3, {0xF800, 0x07E0, 0x001F})},
      {"24 bits bottom-up", spec(24, 9, 7)},
      {"24 bits top-down", spec(24, 9, -7)},
      {"24 bits, 124-byte header", spec(24, 9, 7, 0, {}, 124)},
      {"32 bits", spec(32, 4, 3)},
      {"32 bits, fields in another order", spec(32, 4, 3, 3, {0x0000FF00, 0x00FF0000, 0xFF000000})},
      {"RLE8", SampleRle8()},
      {"RLE4", rle4},
  };
  for (const Case& c : cases) {
    ExpectShowsTheDecodedTexels(c.spec, 160, c.what + ", enlarged");
    ExpectShowsTheDecodedTexels(c.spec, 3, c.what + ", reduced");
  }
}

// A row longer than the preview reads whole is read texel by texel: the same texels.
TEST(BmpPreview, RowsTooLongToHoldGiveTheSameTexels) {
  for (const uint16_t bits : {uint16_t(4), uint16_t(24)}) {
    BmpSpec spec;
    spec.bitCount = bits;
    spec.width = 800000 / bits * 8 + 3;  // 400 kB a row
    spec.height = 3;
    ExpectShowsTheDecodedTexels(spec, 160, std::to_string(bits) + " bits, 400 kB rows");
  }
}

// The photo the toolkit's reader refused: 8000 x 6000 texels, 144 MB of rows, of which the box
// needs 120 rows.
TEST(BmpPreview, APhotoIsReadFromTheRowsItShows) {
  BmpSpec spec;
  spec.width = 8000;
  spec.height = 6000;
  const std::vector<uint8_t> file = WriteBmp(spec);
  CountingSource source(file);
  const TBmpPreview preview = ReadBmpPreview(source, 160, 160);
  ASSERT_EQ(preview.Width, 160);
  ASSERT_EQ(preview.Height, 120);
  // The writer's texel (u, v) is blue u, green v (both mod 256), red 0x80; pixel (x, y) shows
  // texel (50 x + 25, 50 y + 25).
  for (int y = 0; y < 120; ++y)
    for (int x = 0; x < 160; ++x)
      ASSERT_EQ(preview.Pixels[size_t(y) * 160 + x],
                0x800000u | uint8_t(50 * y + 25) << 8 | uint8_t(50 * x + 25))
          << x << ", " << y;
  EXPECT_LE(source.BytesRead(), 120u * 24000 + 200) << "of " << file.size();
}

// Whatever the decoder refuses, the preview refuses: every length of a cut file, and every byte
// of the headers changed, in files of every kind.
TEST(BmpPreview, RefusesExactlyWhatTheDecoderRefuses) {
  BmpSpec bits4;
  bits4.bitCount = 4;
  BmpSpec fields;
  fields.bitCount = 16;
  fields.compression = 3;
  fields.masks = {0xF800, 0x07E0, 0x001F};
  BmpSpec core;
  core.headerBytes = 12;
  core.bitCount = 8;
  const BmpSpec specs[] = {BmpSpec{}, bits4, fields, core, SampleRle8()};
  const auto agree = [](const std::vector<uint8_t>& file, const std::string& what) {
    bool loads = true, previews = true;
    try {
      TBitmap b;
      b.LoadFromMemory(file.data(), file.size());
    } catch (const EInvalidGraphic&) {
      loads = false;
    }
    try {
      Preview(file, 4);
    } catch (const EInvalidGraphic&) {
      previews = false;
    }
    EXPECT_EQ(previews, loads) << what << (loads ? ": loads" : ": does not load");
    return loads;
  };
  int refused = 0, cases = 0;
  for (const BmpSpec& spec : specs) {
    const std::vector<uint8_t> file = WriteBmp(spec);
    for (size_t length = 0; length < file.size(); ++length, ++cases)
      refused += !agree({file.begin(), file.begin() + ptrdiff_t(length)},
                        "cut to " + std::to_string(length));
    // The headers, the palette's start and the first pixels.
    for (size_t at = 0; at < std::min<size_t>(file.size(), 70); ++at)
      for (const uint8_t value : {uint8_t(0), uint8_t(1), uint8_t(0xFF), uint8_t(file[at] + 1)}) {
        std::vector<uint8_t> changed = file;
        changed[at] = value;
        refused += !agree(changed, "byte " + std::to_string(at) + " := " + std::to_string(value));
        ++cases;
      }
  }
  // Both outcomes came up many times: the table tests something.
  EXPECT_GT(refused, cases / 4);
  EXPECT_LT(refused, cases - cases / 10);
}

// RLE data is walked to its end: a fault after the last texel shown refuses the preview too.
TEST(BmpPreview, RunLengthDataIsCheckedToItsEnd) {
  BmpSpec spec = SampleRle8();
  std::vector<uint8_t> data = *spec.pixelData;
  data.resize(data.size() - 2);                 // no end of bitmap
  data.insert(data.end(), {0, 2, 9, 0, 0, 1});  // a delta past the right edge, then the end
  spec.pixelData = data;
  const std::vector<uint8_t> file = WriteBmp(spec);
  EXPECT_THROW(Preview(file, 1), EInvalidGraphic);
}

TEST(BmpPreview, AnEmptyFileHasNoPicture) {
  const TBmpPreview preview = Preview({}, 160);
  EXPECT_EQ(preview.Width, 0);
  EXPECT_EQ(preview.Height, 0);
  EXPECT_TRUE(preview.Pixels.empty());
}
