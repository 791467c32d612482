// The bitmap image: every header kind and bit depth it reads, the layout the rasterizer samples,
// and hostile files that must fail cleanly and leave the previous image untouched.
#include <gtest/gtest.h>

#include <unistd.h>
#if !defined(_WIN32)
#include <fcntl.h>
#include <sys/stat.h>
#endif

#include <atomic>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <string>
#include <thread>

#include "bitmap/Bitmap.h"
#include "bitmap/BmpDecoder.h"
#include "bitmap/InvalidGraphic.h"
#include "core/SampledTexture.h"
#include "os/FileOpenError.h"
#include "support/BmpWriter.h"

using namespace cube;

namespace {

// The image's whole state as seen from outside.
struct Snapshot {
  int32_t width, height;
  TPixelFormat format;
  std::vector<std::vector<uint8_t>> rows;
  friend bool operator==(const Snapshot&, const Snapshot&) = default;
};

Snapshot Take(const TBitmap& b) {
  Snapshot s{b.Width(), b.Height(), b.PixelFormat(), {}};
  const TTextureImage view = b.TextureImage();
  for (int32_t r = 0; r < b.Height(); ++r)
    s.rows.emplace_back(b.ScanLine(r), b.ScanLine(r) + view.Stride);
  return s;
}

TBitmap Loaded(const std::vector<uint8_t>& bytes) {
  TBitmap b;
  b.LoadFromMemory(bytes.data(), bytes.size());
  return b;
}

// Loads `bytes` over an image that already holds a 3 x 2 picture and expects the message and
// the old picture afterwards.
void ExpectRejected(const std::vector<uint8_t>& bytes, const std::string& what) {
  BmpSpec previous;
  previous.width = 3;
  previous.height = 2;
  TBitmap b = Loaded(WriteBmp(previous));
  const Snapshot before = Take(b);
  try {
    b.LoadFromMemory(bytes.data(), bytes.size());
    ADD_FAILURE() << what << ": loaded without error";
  } catch (const EInvalidGraphic& e) {
    EXPECT_STREQ(e.what(), "Bitmap image is not valid") << what;
  }
  EXPECT_EQ(Take(b), before) << what << ": the previous image changed";
}

std::string TempPath(const std::string& name) {
  return ::testing::TempDir() + "cube_bitmap_" + std::to_string(::getpid()) + "_" + name;
}

#if !defined(_WIN32)
// Should a reader block on the FIFO, after a few seconds a writer opens and closes it, which
// lets the reader go on: a loader that blocks fails the test instead of hanging it.
class FifoReleaser {
 public:
  explicit FifoReleaser(const std::string& path)
      : FThread([this, path] {
          using namespace std::chrono_literals;
          const auto due = std::chrono::steady_clock::now() + 5s;
          while (!FDone) {
            std::this_thread::sleep_for(10ms);
            if (std::chrono::steady_clock::now() < due)
              continue;
            // Succeeds only while a reader waits in open().
            const int writer = ::open(path.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
            if (writer >= 0) {
              FReleased = true;
              ::close(writer);
            }
          }
        }) {}
  ~FifoReleaser() {
    FDone = true;
    FThread.join();
  }
  bool Released() const { return FReleased; }

 private:
  std::atomic<bool> FDone{false}, FReleased{false};
  std::thread FThread;
};
#endif

// Expects the load of Name to fail with the message naming it, and the image to stay 256 wide.
void ExpectCannotOpen(TBitmap& b, const std::string& name) {
  try {
    b.LoadFromFile(name);
    ADD_FAILURE() << "opened " << name;
  } catch (const EFOpenError& e) {
    EXPECT_NE(std::string(e.what()).find("Cannot open file \"" + name + "\""), std::string::npos)
        << e.what();
  }
  EXPECT_EQ(b.Width(), 256) << "a failed open must not change the image";
}

}  // namespace

TEST(BitmapLoad, NewImageIsEmpty) {
  TBitmap b;
  EXPECT_EQ(b.Width(), 0);
  EXPECT_EQ(b.Height(), 0);
  EXPECT_EQ(b.TextureImage().Width, 0);
  EXPECT_THROW(b.ScanLine(0), EInvalidGraphic);
}

TEST(BitmapLoad, TwentyFourBitImagesKeepTheirRowsAndOrder) {
  for (const uint32_t header : {12u, 40u, 52u, 56u, 108u, 124u})
    for (const int32_t width : {1, 2, 3, 4, 5, 7})
      for (const bool topDown : {false, true}) {
        if (header == 12 && topDown)
          continue;  // the core header has no top-down form
        BmpSpec spec;
        spec.headerBytes = header;
        spec.width = width;
        spec.height = topDown ? -3 : 3;
        const TBitmap b = Loaded(WriteBmp(spec));
        const TTextureImage view = b.TextureImage();
        const TSampledTexture sampled(view);
        SCOPED_TRACE(::testing::Message() << "header " << header << " width " << width
                                          << (topDown ? " top-down" : " bottom-up"));
        ASSERT_EQ(b.Width(), width);
        ASSERT_EQ(b.Height(), 3);
        ASSERT_EQ(b.PixelFormat(), pf24bit);
        EXPECT_TRUE(view.Is24Bit);
        EXPECT_EQ(view.Stride, (3 * width + 3) / 4 * 4);
        EXPECT_EQ(view.BottomUp, !topDown);
        // Every texel is where the layout says: scan line v at v x stride before (bottom-up) or
        // after (top-down) scan line 0.
        for (int32_t v = 0; v < 3; ++v) {
          EXPECT_EQ(view.ScanLine0 + view.RowStep() * v, b.ScanLine(v));
          for (int32_t u = 0; u < width; ++u) {
            const uint8_t* t = view.ScanLine0 + view.RowStep() * v + 3 * u;
            ASSERT_EQ(t[0], u);
            ASSERT_EQ(t[1], v);
            ASSERT_EQ(t[2], 0x80);
            // The renderer's word copy says the same.
            ASSERT_NE(sampled.Words(), nullptr);
            ASSERT_EQ(sampled.Words()[(size_t(v) << sampled.WordsRowShift()) + size_t(u)],
                      0x800000u | uint32_t(v) << 8 | uint32_t(u));
          }
        }
      }
}

// The renderer keeps its word copy while the image holds the same texels, and makes it again
// after every load, even one of the same size whose pixels land where the old ones were.
TEST(BitmapLoad, TheRenderersCopyFollowsEveryLoad) {
  BmpSpec spec;
  spec.width = 3;
  spec.height = 2;
  std::vector<uint8_t> file = WriteBmp(spec);
  TBitmap b = Loaded(file);
  TSampledTexture sampled(b.TextureImage());
  const uint32_t* first = sampled.Words();
  ASSERT_NE(first, nullptr);
  sampled.Use(b.TextureImage());
  EXPECT_EQ(sampled.Words(), first) << "the same image: the copy is kept";

  // Loads of other texels, two at a time between uses: the second one's pixels may well take
  // the memory the used ones had.
  const uint32_t pixelsAt = uint32_t(file[10]) | uint32_t(file[11]) << 8;
  uint64_t previousId = b.TextureImage().ContentId;
  for (int load = 1; load <= 6; ++load) {
    for (size_t i = pixelsAt; i < file.size(); ++i)
      file[i] = uint8_t(file[i] * 7 + load);
    b.LoadFromMemory(file.data(), file.size());
    EXPECT_NE(b.TextureImage().ContentId, previousId);
    previousId = b.TextureImage().ContentId;
    if (load % 2 == 1)
      continue;
    sampled.Use(b.TextureImage());
    for (int32_t v = 0; v < 2; ++v)
      for (int32_t u = 0; u < 3; ++u) {
        const uint8_t* texel = b.ScanLine(v) + 3 * u;
        ASSERT_EQ(sampled.Words()[(size_t(v) << sampled.WordsRowShift()) + size_t(u)],
                  uint32_t(texel[0]) | uint32_t(texel[1]) << 8 | uint32_t(texel[2]) << 16)
            << "load " << load << " texel " << u << "," << v;
      }
  }
}

TEST(BitmapLoad, EveryDepthAndHeaderKindGivesItsSizeAndFormat) {
  struct Case {
    uint32_t header;
    uint16_t bits;
    uint32_t compression;
    std::vector<uint32_t> masks;
    TPixelFormat format;
  };
  const Case cases[] = {
      {12, 1, 0, {}, pf1bit},
      {12, 4, 0, {}, pf4bit},
      {12, 8, 0, {}, pf8bit},
      {40, 1, 0, {}, pf1bit},
      {40, 4, 0, {}, pf4bit},
      {40, 8, 0, {}, pf8bit},
      {40, 16, 0, {}, pf15bit},
      {40, 32, 0, {}, pf32bit},
      {40, 16, 3, {0xF800, 0x07E0, 0x001F}, pf16bit},
      {40, 16, 3, {0x7C00, 0x03E0, 0x001F}, pf15bit},
      {40, 32, 3, {0xFF0000, 0xFF00, 0xFF}, pf32bit},
      {56, 16, 3, {0xF800, 0x07E0, 0x001F}, pf16bit},
      {108, 32, 0, {}, pf32bit},
      {124, 8, 0, {}, pf8bit},
  };
  for (const Case& c : cases)
    for (const int32_t width : {1, 5, 9, 33})
      for (const bool topDown : {false, true}) {
        if (c.header == 12 && topDown)
          continue;
        BmpSpec spec;
        spec.headerBytes = c.header;
        spec.bitCount = c.bits;
        spec.compression = c.compression;
        spec.masks = c.masks;
        spec.width = width;
        spec.height = topDown ? -4 : 4;
        const std::vector<uint8_t> file = WriteBmp(spec);
        const TBitmap b = Loaded(file);
        SCOPED_TRACE(::testing::Message()
                     << "header " << c.header << ", " << c.bits << " bits, width " << width);
        EXPECT_EQ(b.Width(), width);
        EXPECT_EQ(b.Height(), 4);
        EXPECT_EQ(b.PixelFormat(), c.format);
        EXPECT_FALSE(b.TextureImage().Is24Bit);
        EXPECT_EQ(TSampledTexture(b.TextureImage()).Words(), nullptr);
        // Scan line 0 is the top row as displayed: the last row of a bottom-up file.
        const std::vector<uint8_t> rows = GeneratedRows(spec);
        const size_t stride = RowStride(width, c.bits);
        const size_t topInFile = topDown ? 0 : 3;
        EXPECT_EQ(0, std::memcmp(b.ScanLine(0), rows.data() + topInFile * stride, stride));
      }
}

TEST(BitmapLoad, RunLengthEncodedImagesExpand) {
  struct Case {
    std::string what;
    uint16_t bits;
    int32_t width, height;
    std::vector<uint8_t> data;
    std::vector<std::vector<uint8_t>> rows;  // top row as displayed first, stride bytes each
  };
  const BmpSpec sample = SampleRle8();
  const Case cases[] = {
      {"runs, a delta and the end",
       8,
       sample.width,
       sample.height,
       *sample.pixelData,
       {{0, 0, 4, 4, 4, 0, 0, 0}, {0, 0, 0, 0, 0, 0, 0, 0}, {7, 7, 9, 8, 6, 0, 0, 0}}},
      // An encoded run alternating nibbles, then an absolute run of 3 nibbles.
      {"four bits", 4, 6, 1, {3, 0x12, 0, 3, 0x34, 0x50, 0, 1}, {{0x12, 0x13, 0x45, 0}}},
      // Many encoders close every row, the last one too, before the end of the bitmap.
      {"the last row ends with end of line",
       8,
       3,
       2,
       {3, 5, 0, 0, 2, 6, 1, 7, 0, 0, 0, 1},
       {{6, 6, 7, 0}, {5, 5, 5, 0}}},
  };
  for (const Case& c : cases) {
    BmpSpec spec;
    spec.bitCount = c.bits;
    spec.compression = c.bits == 8 ? 1 : 2;
    spec.width = c.width;
    spec.height = c.height;
    spec.pixelData = c.data;
    const std::vector<uint8_t> file = WriteBmp(spec);
    TBitmap b;
    ASSERT_NO_THROW(b.LoadFromMemory(file.data(), file.size())) << c.what;
    EXPECT_EQ(b.PixelFormat(), c.bits == 8 ? pf8bit : pf4bit) << c.what;
    ASSERT_EQ(b.Height(), c.height) << c.what;
    for (int32_t r = 0; r < c.height; ++r)
      EXPECT_EQ(std::vector<uint8_t>(b.ScanLine(r), b.ScanLine(r) + c.rows[r].size()), c.rows[r])
          << c.what << ", scan line " << r;
  }
}

TEST(BitmapLoad, EmptyFileGivesAnEmptyImage) {
  BmpSpec spec;
  TBitmap b = Loaded(WriteBmp(spec));
  ASSERT_EQ(b.Width(), 4);
  const std::string path = TempPath("empty.bmp");
  { std::ofstream(path, std::ios::binary); }
  b.LoadFromFile(path);
  EXPECT_EQ(b.Width(), 0);
  EXPECT_EQ(b.Height(), 0);
  EXPECT_EQ(b.TextureImage().ScanLine0, nullptr);
  std::remove(path.c_str());
}

TEST(BitmapLoad, FromFileAndOpenFailuresNameTheFile) {
  BmpSpec spec;
  spec.width = 256;
  spec.height = 128;
  const std::vector<uint8_t> file = WriteBmp(spec);
  const std::string path = TempPath("256x128.bmp");
  std::ofstream(path, std::ios::binary)
      .write(reinterpret_cast<const char*>(file.data()), std::streamsize(file.size()));
  TBitmap b;
  b.LoadFromFile(path);
  EXPECT_EQ(b.Width(), 256);
  EXPECT_EQ(b.Height(), 128);
  std::remove(path.c_str());

  // Missing, and a directory.
  for (const std::string& name : {TempPath("no-such-file.bmp"), ::testing::TempDir()})
    ExpectCannotOpen(b, name);
#if defined(_WIN32)
    // Windows has neither FIFOs nor /dev: its own names that are no regular file (devices, pipes,
    // a file another program holds) are in win32/BitmapFileNameTest.cpp.
#elif defined(__EMSCRIPTEN__)
  // A character device. The FIFO needs a thread to release it should the load block, which this
  // WebAssembly build has not; in a page, files are the browser's and never a FIFO.
  ExpectCannotOpen(b, "/dev/zero");
#else
  // A character device, and a FIFO with no writer, which must be refused at once rather than
  // wait for one.
  const std::string fifo = TempPath("fifo.bmp");
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  {
    const FifoReleaser releaser(fifo);
    for (const std::string& name : {std::string("/dev/zero"), fifo})
      ExpectCannotOpen(b, name);
    EXPECT_FALSE(releaser.Released()) << "the load blocked on the FIFO until a writer came";
  }
  std::remove(fifo.c_str());
#endif
}

TEST(BitmapLoad, TruncatedAtEveryLengthIsRejected) {
  for (const uint32_t header : {12u, 40u, 124u}) {
    BmpSpec spec;
    spec.headerBytes = header;
    spec.bitCount = 8;
    spec.width = 3;
    spec.height = 2;
    const std::vector<uint8_t> file = WriteBmp(spec);
    for (size_t length = 1; length < file.size(); ++length)
      ExpectRejected(std::vector<uint8_t>(file.begin(), file.begin() + length),
                     "header " + std::to_string(header) + " cut at " + std::to_string(length));
  }
}

// A file that shrinks while it is read: its size was taken before, and from some byte on every
// read comes up short. Wherever that happens, the result is the loader's error, never an image
// of whatever the memory held.
TEST(BitmapLoad, AFileThatShrinksWhileItIsReadIsRejected) {
  class Shrinking final : public TBmpSource {
   public:
    Shrinking(const std::vector<uint8_t>& bytes, size_t end) : FBytes(bytes), FEnd(end) {}
    uint64_t Size() const override { return FBytes.size(); }
    bool Read(uint64_t offset, uint8_t* to, size_t count) override {
      if (offset + count > FEnd)
        return false;
      std::memcpy(to, FBytes.data() + offset, count);
      return true;
    }

   private:
    const std::vector<uint8_t>& FBytes;
    size_t FEnd;
  };
  BmpSpec rgb;
  rgb.width = 5;
  BmpSpec core;
  core.headerBytes = 12;
  core.bitCount = 8;
  BmpSpec masks;
  masks.bitCount = 16;
  masks.compression = 3;
  masks.masks = {0xF800, 0x07E0, 0x001F};
  for (const BmpSpec& spec : {rgb, core, masks, SampleRle8()}) {
    const std::vector<uint8_t> file = WriteBmp(spec);
    for (size_t end = 0; end < file.size(); ++end) {
      Shrinking source(file, end);
      try {
        DecodeBmp(source);
        ADD_FAILURE() << "decoded a file cut at " << end << " of " << file.size();
      } catch (const EInvalidGraphic& e) {
        EXPECT_STREQ(e.what(), "Bitmap image is not valid");
      }
    }
    Shrinking whole(file, file.size());
    EXPECT_EQ(DecodeBmp(whole).Width, spec.width);
  }
}

TEST(BitmapLoad, LyingHeadersAreRejected) {
  auto patched = [](BmpSpec spec, size_t at, uint32_t value, int bytes = 4) {
    std::vector<uint8_t> file = WriteBmp(spec);
    if (bytes == 4)
      PutU32(file, at, value);
    else
      PutU16(file, at, value);
    return file;
  };
  const BmpSpec plain;  // 4 x 3, 24 bits, 40-byte header
  BmpSpec eight;
  eight.bitCount = 8;
  BmpSpec bits16;
  bits16.bitCount = 16;
  bits16.compression = 3;
  bits16.masks = {0xF800, 0x07E0, 0x001F};

  struct Case {
    std::string what;
    std::vector<uint8_t> file;
  };
  std::vector<Case> cases = {
      {"not BM", patched(plain, 0, 'B' | 'A' << 8, 2)},
      {"pixel offset beyond the end", patched(plain, 10, 1000)},
      // Compressed data is read whole: its size is the file's size less this offset.
      {"RLE pixel offset one past the end",
       patched(SampleRle8(), 10, uint32_t(WriteBmp(SampleRle8()).size()) + 1)},
      {"pixel offset inside the header", patched(plain, 10, 20)},
      {"pixel offset makes the rows run past the end", patched(plain, 10, 60)},
      {"unknown header size", patched(plain, 14, 20)},
      {"header larger than the file", patched(plain, 14, 124)},
      {"zero width", patched(plain, 18, 0)},
      {"negative width", patched(plain, 18, uint32_t(-4))},
      {"zero height", patched(plain, 22, 0)},
      {"most negative height", patched(plain, 22, 0x80000000u)},
      {"absurd height", patched(plain, 22, 1u << 30)},
      {"two planes", patched(plain, 26, 2, 2)},
      {"7 bits per pixel", patched(plain, 28, 7, 2)},
      {"JPEG compression", patched(plain, 30, 4)},
      {"RLE8 with 24 bits", patched(plain, 30, 1)},
      {"bit fields with 24 bits", patched(plain, 30, 3)},
      {"more colours than 8 bits hold", patched(eight, 46, 257)},
      {"palette larger than the file", patched(plain, 46, 0x40000000)},
  };
  std::vector<uint8_t> cutMasks = WriteBmp(bits16);
  cutMasks.resize(60);
  cases.push_back({"bit-field masks past the end", cutMasks});
  // A 60-byte file that claims 60000 x 60000 pixels.
  std::vector<uint8_t> claim = WriteBmp(plain);
  claim.resize(60);
  PutU32(claim, 18, 60000);
  PutU32(claim, 22, 60000);
  cases.push_back({"60000 x 60000 in 60 bytes", claim});
  // The same claim as RLE8, which expands: still far more than 60 bytes can describe.
  std::vector<uint8_t> rleClaim = claim;
  PutU16(rleClaim, 28, 8);
  PutU32(rleClaim, 30, 1);
  PutU32(rleClaim, 46, 1);
  PutU32(rleClaim, 10, 58);
  rleClaim[58] = 0;
  rleClaim[59] = 1;
  cases.push_back({"RLE 60000 x 60000 in 60 bytes", rleClaim});
  // Top-down RLE does not exist.
  BmpSpec topDownRle;
  topDownRle.bitCount = 8;
  topDownRle.compression = 1;
  topDownRle.height = -2;
  topDownRle.pixelData = std::vector<uint8_t>{0, 1};
  cases.push_back({"top-down RLE", WriteBmp(topDownRle)});

  for (const Case& c : cases)
    ExpectRejected(c.file, c.what);
}

TEST(BitmapLoad, BrokenRunLengthDataIsRejected) {
  struct Case {
    std::string what;
    uint16_t bits;
    std::vector<uint8_t> data;
  };
  const Case cases[] = {
      {"encoded run past the row", 8, {5, 1, 0, 1}},
      {"absolute run past the row", 8, {0, 5, 1, 2, 3, 4, 5, 0, 0, 1}},
      {"absolute run past the data", 8, {0, 4, 1, 2}},
      {"delta past the right edge", 8, {0, 2, 5, 0, 0, 1}},
      {"delta past the top", 8, {0, 2, 0, 3, 0, 1}},
      {"a row too many", 8, {0, 0, 0, 0, 0, 0, 1, 9, 0, 1}},
      {"no end of bitmap", 8, {4, 1, 0, 0}},
      {"no data at all", 8, {}},
      {"four-bit run past the row", 4, {5, 0x11, 0, 1}},
      {"four-bit absolute run past the data", 4, {0, 8, 0x12, 0x34}},
  };
  for (const Case& c : cases) {
    BmpSpec spec;
    spec.bitCount = c.bits;
    spec.compression = c.bits == 8 ? 1 : 2;
    spec.width = 4;
    spec.height = 2;
    spec.pixelData = c.data;
    ExpectRejected(WriteBmp(spec), c.what);
  }
}
