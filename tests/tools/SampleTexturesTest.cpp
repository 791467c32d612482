// The sample textures that come with the program, loaded as the program loads them: 24-bit
// images of the sizes they are named after, whose test cards read 1 to 4 from the top left and
// whose texels can be told apart from their neighbours.
#include <gtest/gtest.h>

#include <string>

#include "bitmap/Bitmap.h"

namespace {

struct Rgb {
  int r, g, b;
};

TBitmap Load(const std::string& name) {
  TBitmap bitmap;
  bitmap.LoadFromFile(std::string(CUBE_SAMPLE_TEXTURES) + "/" + name);
  return bitmap;
}

// Texel (x, y), row 0 at the top as displayed; a 24-bit row holds blue, green, red.
Rgb Texel(const TBitmap& b, int x, int y) {
  const uint8_t* p = b.ScanLine(y) + 3 * x;
  return {p[2], p[1], p[0]};
}

int Brightness(Rgb c) {
  return c.r + c.g + c.b;
}

}  // namespace

TEST(SampleTextures, LoadAsTwentyFourBitImagesOfTheSizeInTheirNames) {
  const struct {
    const char* name;
    int width, height;
  } cases[] = {
      {"test-card-256x256.bmp", 256, 256},
      {"test-card-256x128.bmp", 256, 128},
      {"texels-16x16.bmp", 16, 16},
  };
  for (const auto& c : cases) {
    const TBitmap b = Load(c.name);
    EXPECT_EQ(b.PixelFormat(), pf24bit) << c.name;
    EXPECT_EQ(b.Width(), c.width) << c.name;
    EXPECT_EQ(b.Height(), c.height) << c.name;
  }
}

TEST(SampleTextures, TestCardsShowTheirQuadrantsInReadingOrderBrighteningToTheRight) {
  for (const char* name : {"test-card-256x256.bmp", "test-card-256x128.bmp"}) {
    const TBitmap b = Load(name);
    const int halfW = b.Width() / 2, halfH = b.Height() / 2;
    for (int q = 0; q < 4; ++q) {
      const int left = (q % 2) * halfW, top = (q / 2) * halfH;
      // Inside the first cell of the quadrant's grid, away from lines and number.
      const Rgb c = Texel(b, left + 5, top + 5);
      switch (q) {
        case 0:  // red
          EXPECT_TRUE(c.r > c.g && c.r > c.b) << name;
          break;
        case 1:  // green
          EXPECT_TRUE(c.g > c.r && c.g > c.b) << name;
          break;
        case 2:  // blue
          EXPECT_TRUE(c.b > c.r && c.b > c.g) << name;
          break;
        case 3:  // amber
          EXPECT_TRUE(c.r > c.b && c.g > c.b) << name;
          break;
      }
      EXPECT_LT(Brightness(c), Brightness(Texel(b, left + halfW - 5, top + 5)))
          << name << " quadrant " << q + 1;
      int white = 0;
      for (int y = top; y < top + halfH; ++y)
        for (int x = left; x < left + halfW; ++x)
          white += Brightness(Texel(b, x, y)) == 3 * 255;
      EXPECT_GT(white, 0) << name << ": quadrant " << q + 1 << " has no number";
    }
    // A frame on the outermost texels shows where the image ends on a face.
    for (const auto& [x, y] : {std::pair{0, 0}, std::pair{b.Width() - 1, b.Height() - 1},
                               std::pair{halfW, 0}, std::pair{0, halfH}})
      EXPECT_EQ(Brightness(Texel(b, x, y)), 3 * 250) << name << " at " << x << "," << y;
  }
}

TEST(SampleTextures, EveryTexelOfTheGradientDiffersFromItsNeighbours) {
  const TBitmap b = Load("texels-16x16.bmp");
  for (int y = 0; y < b.Height(); ++y)
    for (int x = 0; x < b.Width(); ++x) {
      const Rgb c = Texel(b, x, y);
      if (x + 1 < b.Width()) {
        const Rgb right = Texel(b, x + 1, y);
        EXPECT_TRUE(c.r != right.r || c.g != right.g || c.b != right.b) << x << "," << y;
      }
      if (y + 1 < b.Height()) {
        const Rgb below = Texel(b, x, y + 1);
        EXPECT_TRUE(c.r != below.r || c.g != below.g || c.b != below.b) << x << "," << y;
      }
    }
  // Red grows to the right and green downwards: the corners tell which way the image lies.
  EXPECT_LT(Texel(b, 0, 0).r, Texel(b, 14, 0).r);
  EXPECT_LT(Texel(b, 0, 0).g, Texel(b, 0, 14).g);
}
