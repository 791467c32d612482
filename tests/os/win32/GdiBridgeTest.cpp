// The bridge to the system's GDI: sections of either row order, and blocks of pixel words put
// into a real device context, pixel for pixel or scaled, clipped at its edges. A memory context
// with a section of its own stands in for the window's: its pixels can be read back.
#include <gtest/gtest.h>

#define NOMINMAX 1
#define WIN32_LEAN_AND_MEAN
#include <windows.h>

#include <cstdint>
#include <vector>

#include "os/win32/GdiBridge.h"

using namespace cube::win32;

namespace {

constexpr uint32_t kBackground = 0x00111111;

// A memory device context drawing into a section of Width x Height (negative: top-down) whose
// pixels all start as kBackground.
class TargetContext {
 public:
  TargetContext(int32_t Width, int32_t Height)
      : FWidth(Width), FRows(Height < 0 ? -Height : Height), FTopDown(Height < 0) {
    FSection = CreateSection(Width, Height, reinterpret_cast<void**>(&FBits));
    FDc = ::CreateCompatibleDC(nullptr);
    if (FSection != nullptr && FDc != nullptr) {
      FPrevious = ::SelectObject(FDc, static_cast<HBITMAP>(FSection));
      for (int32_t i = 0; i < FWidth * FRows; ++i)
        FBits[i] = kBackground;
    }
  }
  ~TargetContext() {
    if (FDc != nullptr) {
      ::SelectObject(FDc, FPrevious);
      ::DeleteDC(FDc);
    }
    DeleteSection(FSection);
  }
  bool Valid() const { return FSection != nullptr && FBits != nullptr && FDc != nullptr; }
  HDC Dc() const { return FDc; }
  // The pixel at (X, Y) as displayed, Y = 0 the top row.
  uint32_t Pixel(int32_t X, int32_t Y) const {
    ::GdiFlush();
    return FBits[(FTopDown ? Y : FRows - 1 - Y) * FWidth + X];
  }

 private:
  int32_t FWidth, FRows;
  bool FTopDown;
  void* FSection = nullptr;
  uint32_t* FBits = nullptr;
  HDC FDc = nullptr;
  HGDIOBJ FPrevious = nullptr;
};

// A source block of Width x Height distinct words in rows of Stride words.
std::vector<uint32_t> Block(int Width, int Height, int Stride) {
  std::vector<uint32_t> words(size_t(Stride) * Height, 0x00EEEEEE);  // the padding is no pixel
  for (int y = 0; y < Height; ++y)
    for (int x = 0; x < Width; ++x)
      words[size_t(y) * Stride + x] = 0x00100000u * (y + 1) | 0x00000100u * (x + 1) | 0x42u;
  return words;
}

}  // namespace

TEST(GdiBridge, SectionsHoldZeroedPixelsAndAreReleasedOnce) {
  for (const int32_t height : {-3, 3}) {
    void* bits = reinterpret_cast<void*>(1);
    void* section = CreateSection(5, height, &bits);
    ASSERT_NE(section, nullptr);
    ASSERT_NE(bits, nullptr);
    const auto* words = static_cast<const uint32_t*>(bits);
    for (int i = 0; i < 15; ++i)
      EXPECT_EQ(words[i], 0u);
    DIBSECTION info{};
    ASSERT_EQ(::GetObjectW(static_cast<HBITMAP>(section), sizeof info, &info), int(sizeof info));
    EXPECT_EQ(info.dsBm.bmBits, bits);
    EXPECT_EQ(info.dsBmih.biBitCount, 32);
    EXPECT_EQ(info.dsBm.bmWidth, 5);
    EXPECT_EQ(info.dsBm.bmHeight, 3);
    EXPECT_TRUE(DeleteSection(section));
  }
  EXPECT_FALSE(DeleteSection(nullptr));
  void* bits = reinterpret_cast<void*>(1);
  EXPECT_EQ(CreateSection(0, 4, &bits), nullptr);
  EXPECT_EQ(bits, nullptr);
}

// Every pixel of the target is the block's where the block lands, inside the target, and the
// background everywhere else.
TEST(GdiBridge, ABlockLandsPixelForPixelAndIsClippedToTheContext) {
  struct Case {
    const char* what;
    int32_t targetHeight;  // negative: a top-down section
    int x, y;
  };
  const Case cases[] = {
      {"inside, top-down target", -6, 2, 1},
      {"inside, bottom-up target", 6, 2, 1},
      {"over the right and bottom edges", -6, 6, 5},
      {"over the left and top edges", 6, -1, -1},
      {"entirely outside", -6, 9, 0},
  };
  constexpr int kWidth = 3, kHeight = 2, kStride = 5;
  const std::vector<uint32_t> block = Block(kWidth, kHeight, kStride);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TargetContext target(8, c.targetHeight);
    ASSERT_TRUE(target.Valid());
    const int lines =
        SetBitsToDevice(target.Dc(), c.x, c.y, kWidth, kHeight, block.data(), kStride * 4);
    if (c.x < 8 && c.y < 6) {
      EXPECT_GT(lines, 0);
    }
    for (int y = 0; y < 6; ++y)
      for (int x = 0; x < 8; ++x) {
        const int u = x - c.x, v = y - c.y;
        const bool inside = u >= 0 && u < kWidth && v >= 0 && v < kHeight;
        ASSERT_EQ(target.Pixel(x, y), inside ? block[size_t(v) * kStride + u] : kBackground)
            << "at " << x << "," << y;
      }
  }
}

// Scaled by whole factors, every source pixel becomes a block of copies of itself.
TEST(GdiBridge, AStretchedBlockRepeatsWholePixels) {
  constexpr int kWidth = 3, kHeight = 2, kStride = 4;
  const std::vector<uint32_t> block = Block(kWidth, kHeight, kStride);
  for (const int factor : {1, 2, 3}) {
    SCOPED_TRACE(factor);
    TargetContext target(10, -8);
    ASSERT_TRUE(target.Valid());
    EXPECT_GT(StretchBitsToDevice(target.Dc(), 1, 1, kWidth * factor, kHeight * factor, kWidth,
                                  kHeight, block.data(), kStride * 4),
              0);
    for (int y = 0; y < 8; ++y)
      for (int x = 0; x < 10; ++x) {
        const int u = x - 1, v = y - 1;
        const bool inside = u >= 0 && u < kWidth * factor && v >= 0 && v < kHeight * factor;
        ASSERT_EQ(target.Pixel(x, y),
                  inside ? block[size_t(v / factor) * kStride + u / factor] : kBackground)
            << "at " << x << "," << y;
      }
  }
}

TEST(GdiBridge, BlocksThatRowsCannotHoldAreNotPut) {
  const std::vector<uint32_t> block = Block(3, 2, 4);
  TargetContext target(8, -6);
  ASSERT_TRUE(target.Valid());
  struct Case {
    const char* what;
    void* dc;
    int width, height;
    const uint32_t* pixels;
    int32_t rowBytes;
  };
  const Case cases[] = {
      {"no context", nullptr, 3, 2, block.data(), 16},
      {"no pixels", target.Dc(), 3, 2, nullptr, 16},
      {"rows narrower than the block", target.Dc(), 3, 2, block.data(), 8},
      {"rows not whole words", target.Dc(), 3, 2, block.data(), 14},
      {"no width", target.Dc(), 0, 2, block.data(), 16},
      {"negative height", target.Dc(), 3, -2, block.data(), 16},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(SetBitsToDevice(c.dc, 0, 0, c.width, c.height, c.pixels, c.rowBytes), 0) << c.what;
    EXPECT_EQ(StretchBitsToDevice(c.dc, 0, 0, 6, 4, c.width, c.height, c.pixels, c.rowBytes), 0)
        << c.what;
  }
  for (int y = 0; y < 6; ++y)
    for (int x = 0; x < 8; ++x)
      ASSERT_EQ(target.Pixel(x, y), kBackground) << "at " << x << "," << y;
}
