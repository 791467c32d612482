// The surface: construction, memory layout, single-pixel stores and the copy to a device context.
#include <gtest/gtest.h>

#include <stdexcept>

#include "core/BmpSpeed.h"
#include "gdi/ImageDeviceContext.h"
#include "gdi/OutOfResources.h"
#include "support/SurfaceProbe.h"

using namespace cube;

TEST(BmpSpeedSurface, NewSurfaceIsWhiteWithTheDocumentedHeader) {
  TBmpSpeed s(400, 400);
  EXPECT_EQ(s.Width(), 400);
  EXPECT_EQ(s.Height(), 400);
  EXPECT_EQ(s.RowBytes(), 1600);
  EXPECT_EQ(s.ImageSize(), 400 * 400 * 4);
  EXPECT_EQ(s.FPenColor, 0u);
  EXPECT_EQ(s.FBrushColor, 0u);
  EXPECT_NE(TBmpSpeedProbe::Scratch(s), nullptr);
  EXPECT_NE(TBmpSpeedProbe::Bitmap(s), nullptr);
  ASSERT_NE(s.Bits(), nullptr);
  for (int32_t i = 0; i < s.ImageSize(); ++i)
    ASSERT_EQ(s.Bits()[i], 0xFF) << "byte " << i;

  const BITMAPINFOHEADER& h = TBmpSpeedProbe::Header(s);
  EXPECT_EQ(h.biSize, 40u);
  EXPECT_EQ(h.biWidth, 400);
  EXPECT_EQ(h.biHeight, -400);
  EXPECT_EQ(h.biPlanes, 1);
  EXPECT_EQ(h.biBitCount, 32);
  EXPECT_EQ(h.biCompression, BI_RGB);
  EXPECT_EQ(h.biSizeImage, 0u);
  EXPECT_EQ(h.biXPelsPerMeter, 0);
  EXPECT_EQ(h.biYPelsPerMeter, 0);
  EXPECT_EQ(h.biClrUsed, 0u);
  EXPECT_EQ(h.biClrImportant, 0u);
  EXPECT_EQ(std::memcmp(&TBmpSpeedProbe::Info(s).bmiHeader, &h, sizeof h), 0);
  const RGBQUAD& entry = TBmpSpeedProbe::Info(s).bmiColors[0];
  EXPECT_EQ(entry.rgbBlue | entry.rgbGreen | entry.rgbRed | entry.rgbReserved, 0);
}

TEST(BmpSpeedSurface, RowsAreTopFirstAndContiguous) {
  TBmpSpeed s(7, 3);
  EXPECT_EQ(s.RowBytes(), 28);
  EXPECT_EQ(s.ImageSize(), 84);
  s.SetPixel(6, 0, 0x11);
  s.SetPixel(0, 1, 0x22);
  uint32_t words[21];
  std::memcpy(words, s.Bits(), sizeof words);
  EXPECT_EQ(words[6], 0x11u);
  EXPECT_EQ(words[7], 0x22u);  // row 1 follows row 0 with nothing between
}

TEST(BmpSpeedSurface, SetPixelStoresAllBitsAtBothCorners) {
  TBmpSpeed s(400, 400);
  const uint32_t value = 0xAB123456;  // top byte set, colour bytes must not be reordered
  s.SetPixel(0, 0, value);
  s.SetPixel(399, 399, value ^ 0xFFFFFF);
  uint32_t first, last;
  std::memcpy(&first, s.Bits(), 4);
  std::memcpy(&last, s.Bits() + s.ImageSize() - 4, 4);
  EXPECT_EQ(first, value);
  EXPECT_EQ(last, value ^ 0xFFFFFF);
  EXPECT_EQ(s.Bits()[0], 0x56);  // blue byte first in memory
  EXPECT_EQ(s.Bits()[3], 0xAB);
  EXPECT_EQ(PixelsNot(s, 0xFFFFFFFF).size(), 2u);
}

TEST(BmpSpeedSurface, SetPixelOutsideTheSurfaceStoresNothing) {
  TBmpSpeed s(4, 4);
  const std::pair<int32_t, int32_t> outside[] = {{-1, 0},        {0, -1},        {4, 0},   {0, 4},
                                                 {INT32_MIN, 0}, {0, INT32_MAX}, {-1, -1}, {4, 4}};
  for (auto [x, y] : outside)
    s.SetPixel(x, y, 0);
  EXPECT_TRUE(PixelsNot(s, 0xFFFFFFFF).empty());
}

TEST(BmpSpeedSurface, DrawPutsRowZeroAtTheTopOfTheDestination) {
  TBmpSpeed s(5, 4);
  s.SetPixel(0, 0, 0x000001);
  s.SetPixel(0, 3, 0x000002);
  s.SetPixel(4, 3, 0x000003);
  TImageDeviceContext dc(20, 20, 0x777777);
  s.Draw(&dc, 10, 6);
  EXPECT_EQ(dc.PutCount(), 1);
  EXPECT_EQ(dc.Pixel(10, 6), 0x000001u);
  EXPECT_EQ(dc.Pixel(10, 9), 0x000002u);
  EXPECT_EQ(dc.Pixel(14, 9), 0x000003u);
  EXPECT_EQ(dc.Pixel(11, 6), 0xFFFFFFFFu);
  EXPECT_EQ(dc.Pixel(9, 6), 0x777777u);    // left of the copy
  EXPECT_EQ(dc.Pixel(10, 10), 0x777777u);  // below it
  EXPECT_EQ(dc.Pixel(15, 9), 0x777777u);   // right of it
}

TEST(BmpSpeedSurface, DrawIsClippedToTheDestination) {
  TBmpSpeed s(400, 400);
  s.SetPixel(393, 0, 0x123456);
  s.SetPixel(394, 0, 0x654321);
  TImageDeviceContext dc(394, 580);  // the window's client area is narrower than a frame
  s.Draw(&dc, 0, 0);
  EXPECT_EQ(dc.Pixel(393, 0), 0x123456u);
  EXPECT_EQ(dc.Pixel(0, 400), 0u);
}

TEST(BmpSpeedSurface, SizesOutsideTheContractAreRefusedBeforeAllocating) {
  EXPECT_THROW(TBmpSpeed(0, 10), std::invalid_argument);
  EXPECT_THROW(TBmpSpeed(10, -1), std::invalid_argument);
  EXPECT_THROW(TBmpSpeed(INT32_MAX, 2), std::invalid_argument);
  EXPECT_THROW(TBmpSpeed(30000, 30000), std::invalid_argument);  // 3.6e9 bytes
}

TEST(BmpSpeedSurface, MissingPixelMemoryMeansNoSurface) {
  // Within the 32-bit byte count but beyond what a section may hold: the section cannot be
  // created, so construction fails instead of leaving a surface without pixels. The sanitizer
  // build checks that the work block is not leaked.
  EXPECT_THROW(TBmpSpeed(16384, 16385), EOutOfResources);
}
