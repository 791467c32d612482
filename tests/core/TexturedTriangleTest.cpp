// The textured-triangle rasterizer: the worked examples with their write order, the degraded
// cases, properties over random triangles, and triangles where extended and double arithmetic
// sample different texels.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <random>
#include <set>
#include <sstream>
#include <string>

#include "core/BmpSpeed.h"
#include "core/CubeModel.h"
#include "core/SampledTexture.h"
#include "core/SceneGeometry.h"
#include "core/TexturedTriangle.h"
#include "core/exact/TexelSpanWalk.h"
#include "support/RecordingSurface.h"
#include "support/SurfaceProbe.h"
#include "support/TexelImage.h"

using namespace cube;

namespace {

// Each expected write pairs a pixel with the word for texel (u, v) as a TexelImage stores it;
// Describe and the extreme-texel test read u back from the low byte and v from the byte above it.
PixelWrite T(int32_t x, int32_t y, uint32_t u, uint32_t v) {
  return {x, y, TexelWordOf(u, v)};
}
// The word stored where no texel is sampled: with no image at all, in an image with no rows, or
// where the texel row lies before the image's first row.
PixelWrite White(int32_t x, int32_t y) {
  return {x, y, kWhiteWord};
}

// One worked example: the screen and texel triangles vertex for vertex, and the image size, where
// a width or height of 0 stands for no image or an image without rows.
struct TriangleCase {
  std::string name;
  TTriangle2 screen;
  TTriangle2 texels;
  int32_t imageWidth, imageHeight;
  std::vector<PixelWrite> expected;  // in write order
};

// Records every store on a 400 x 400 recording surface, in order, and also checks that drawing
// leaves both input triangles exactly as they were.
std::vector<PixelWrite> Draw(const TTriangle2& screen, const TTriangle2& texels,
                             const TTextureImage& image) {
  RecordingSurface surface(400, 400);
  const TTriangle2 screenBefore = screen, texelsBefore = texels;
  DrawTexturedTriangle(screen, texels, surface, TSampledTexture(image));
  EXPECT_EQ(screen, screenBefore) << "the screen triangle must not change";
  EXPECT_EQ(texels, texelsBefore) << "the texel triangle must not change";
  return surface.Writes;
}

// Renders writes for failure messages: white as "white", any other word as the (u, v) pair in its
// low two bytes.
std::string Describe(const std::vector<PixelWrite>& writes) {
  std::ostringstream out;
  for (const auto& w : writes) {
    out << "(" << w.x << "," << w.y << ")<-";
    if (w.word == kWhiteWord) {
      out << "white ";
    } else {
      out << "(" << (w.word & 0xFF) << "," << ((w.word >> 8) & 0xFF) << ") ";
    }
  }
  return out.str();
}

}  // namespace

// Worked numbers for the rules these cases fix: in F the edge from (0, 0) to (5, 2) crosses row 1
// at x = 2.5, and the span of that row ends at pixel 2, not 3. In D1 and D2 a one-row triangle
// spans only from vertex 0 to vertex 1, so in D2 the third vertex at x = 6 adds nothing. In E all
// three vertices coincide, and the single pixel takes vertex 0's texel (2, 3).
TEST(TexturedTriangle, WorkedExamplesInWriteOrder) {
  // In the out-of-image cases with an 8 x 4 image, the texel row runs from 2 to 6 over pixels 0 to
  // 4. Pixel 2 would need row 4, so it keeps row 3; with the rows reversed, pixels 0 to 2 fall on
  // rows 6 to 4, before any row is read, and turn white. Texel column 8 leaves its pixel
  // unwritten, and texel (-2, -1) samples (2, 1).
  const TriangleCase cases[] = {
      {"A: middle vertex right of the long edge",
       {{{2, 1}, {6, 3}, {1, 5}}},
       {{{0, 0}, {7, 0}, {0, 7}}},
       8,
       8,
       {T(2, 1, 0, 0),                                                              //
        T(2, 2, 0, 2), T(3, 2, 2, 1), T(4, 2, 4, 0),                                //
        T(2, 3, 0, 4), T(3, 3, 2, 3), T(4, 3, 4, 2), T(5, 3, 5, 1), T(6, 3, 7, 0),  //
        T(1, 4, 0, 5), T(2, 4, 1, 5), T(3, 4, 3, 4), T(4, 4, 4, 4),                 //
        T(1, 5, 0, 7)}},
      {"B: flat top, walked right to left",
       {{{6, 0}, {1, 0}, {4, 3}}},
       {{{6, 0}, {0, 0}, {3, 6}}},
       8,
       8,
       {T(6, 0, 6, 0), T(5, 0, 5, 0), T(4, 0, 4, 0), T(3, 0, 2, 0), T(2, 0, 1, 0), T(1, 0, 0, 0),
        T(5, 1, 5, 2), T(4, 1, 4, 2), T(3, 1, 2, 2), T(2, 1, 1, 2),  //
        T(5, 2, 4, 4), T(4, 2, 3, 4), T(3, 2, 2, 4),                 //
        T(4, 3, 3, 6)}},
      {"C: flat bottom, last row from vertex 2 to vertex 1",
       {{{3, 0}, {0, 3}, {6, 3}}},
       {{{3, 0}, {0, 6}, {6, 6}}},
       8,
       8,
       {T(3, 0, 3, 0),                                                              //
        T(4, 1, 4, 2), T(3, 1, 3, 2), T(2, 1, 2, 2),                                //
        T(5, 2, 5, 4), T(4, 2, 4, 4), T(3, 2, 3, 4), T(2, 2, 2, 4), T(1, 2, 1, 4),  //
        T(6, 3, 6, 6), T(5, 3, 5, 6), T(4, 3, 4, 6), T(3, 3, 3, 6), T(2, 3, 2, 6), T(1, 3, 1, 6),
        T(0, 3, 0, 6)}},
      {"D1: one row, the span runs from the first vertex to the second",
       {{{1, 4}, {6, 4}, {3, 4}}},
       {{{0, 0}, {5, 0}, {2, 0}}},
       8,
       8,
       {T(1, 4, 0, 0), T(2, 4, 1, 0), T(3, 4, 2, 0), T(4, 4, 3, 0), T(5, 4, 4, 0), T(6, 4, 5, 0)}},
      {"D2: one row, the third vertex does not widen it",
       {{{1, 4}, {3, 4}, {6, 4}}},
       {{{0, 0}, {2, 0}, {5, 0}}},
       8,
       8,
       {T(1, 4, 0, 0), T(2, 4, 1, 0), T(3, 4, 2, 0)}},
      {"E: one point takes the first vertex's texel",
       {{{7, 7}, {7, 7}, {7, 7}}},
       {{{2, 3}, {5, 5}, {1, 1}}},
       8,
       8,
       {T(7, 7, 2, 3)}},
      {"F: halfway on an edge",
       {{{0, 0}, {5, 2}, {0, 2}}},
       {{{0, 0}, {5, 0}, {0, 0}}},
       8,
       8,
       {T(0, 0, 0, 0),                                //
        T(0, 1, 0, 0), T(1, 1, 1, 0), T(2, 1, 2, 0),  //
        T(0, 2, 0, 0), T(1, 2, 1, 0), T(2, 2, 2, 0), T(3, 2, 3, 0), T(4, 2, 4, 0), T(5, 2, 5, 0)}},
      {"G: no image, white with the same coverage",
       {{{2, 1}, {4, 1}, {2, 3}}},
       {{{0, 0}, {7, 0}, {0, 7}}},
       0,
       0,
       {White(2, 1), White(3, 1), White(4, 1), White(2, 2), White(3, 2), White(2, 3)}},
      {"texel rows beyond the image keep the last row inside it",
       {{{0, 0}, {4, 0}, {0, 2}}},
       {{{0, 2}, {4, 6}, {0, 0}}},
       8,
       4,
       {T(0, 0, 0, 2), T(1, 0, 1, 3), T(2, 0, 2, 3), T(3, 0, 3, 3), T(4, 0, 4, 3),  //
        T(0, 1, 0, 1), T(1, 1, 1, 2), T(2, 1, 2, 3),                                //
        T(0, 2, 0, 0)}},
      {"texel rows beyond the image before any row: white",
       {{{0, 0}, {4, 0}, {0, 2}}},
       {{{0, 6}, {4, 2}, {0, 0}}},
       8,
       4,
       {White(0, 0), White(1, 0), White(2, 0), T(3, 0, 3, 3), T(4, 0, 4, 2),  //
        T(0, 1, 0, 3), T(1, 1, 1, 2), T(2, 1, 2, 1),                          //
        T(0, 2, 0, 0)}},
      {"texel column beyond the image keeps the pixel",
       {{{0, 0}, {2, 0}, {0, 1}}},
       {{{6, 0}, {8, 0}, {6, 1}}},
       8,
       4,
       {T(0, 0, 6, 0), T(1, 0, 7, 0), T(0, 1, 6, 1)}},
      {"negative texels sample the mirrored ones",
       {{{0, 0}, {2, 0}, {0, 1}}},
       {{{-2, -1}, {0, -1}, {-2, 0}}},
       8,
       4,
       {T(0, 0, 2, 1), T(1, 0, 1, 1), T(2, 0, 0, 1), T(0, 1, 2, 0)}},
      {"an image without rows is white",
       {{{0, 0}, {2, 0}, {0, 1}}},
       {{{0, 0}, {2, 0}, {0, 1}}},
       8,
       0,
       {White(0, 0), White(1, 0), White(2, 0), White(0, 1)}},
  };
  // The image gets at least one texel so that it has bytes. The view then takes the case's own
  // size, so a width or height of 0 still points at real bytes.
  for (const TriangleCase& c : cases) {
    TexelImage image(std::max(c.imageWidth, 1), std::max(c.imageHeight, 1));
    TTextureImage view = image.View();
    view.Width = c.imageWidth;
    view.Height = c.imageHeight;
    const auto writes = Draw(c.screen, c.texels, view);
    EXPECT_EQ(writes, c.expected) << c.name << "\n got:      " << Describe(writes)
                                  << "\n expected: " << Describe(c.expected);
  }
}

// Marks every pixel, then draws with a view that is not 24-bit: no pixel may differ from the mark
// afterwards.
TEST(TexturedTriangle, OtherPixelFormatsLeaveTheSurfaceAsItWas) {
  TBmpSpeed surface(16, 16);
  FillSurface(surface, 0x12345678);
  TexelImage image(8, 8);
  TTextureImage view = image.View();
  view.Is24Bit = false;  // an 8- or 32-bit image, say
  DrawTexturedTriangle({{{1, 1}, {12, 3}, {4, 14}}}, {{{0, 0}, {7, 0}, {0, 7}}}, surface,
                       TSampledTexture(view));
  EXPECT_TRUE(PixelsNot(surface, 0x12345678).empty());
}

// Each byte is i * 37 + 11, so neighbouring bytes differ. The stride of 16 exceeds the 15 bytes of
// a row, so any walker that stepped rows by 3 * width would read the wrong bytes. The 4 spare
// bytes lie past the last row.
TEST(TexturedTriangle, RowStrideAndOrderReachTheSurfaceUnchanged) {
  // A 5-pixel-wide 24-bit image: stride 16. Byte-level fixture, built without the helper.
  for (const bool bottomUp : {true, false}) {
    constexpr int32_t kWidth = 5, kHeight = 5, kStride = 16;
    std::vector<uint8_t> bytes(kStride * kHeight + 4);
    for (size_t i = 0; i < bytes.size(); ++i)
      bytes[i] = uint8_t(i * 37 + 11);
    TTextureImage view;
    view.Width = kWidth;
    view.Height = kHeight;
    view.Is24Bit = true;
    view.Stride = kStride;
    view.BottomUp = bottomUp;
    view.ScanLine0 = bytes.data() + (bottomUp ? kStride * (kHeight - 1) : 0);
    // The three bytes of texel (u, v), low byte first, found by the same signed stride step the
    // view describes.
    auto expectedWord = [&](int32_t u, int32_t v) {
      const uint8_t* p = view.ScanLine0 + (bottomUp ? -1 : 1) * v * kStride + 3 * u;
      return uint32_t{p[0]} | uint32_t{p[1]} << 8 | uint32_t{p[2]} << 16;
    };

    // The image drawn one texel per pixel by two triangles covering the square.
    TBmpSpeed surface(8, 8);
    // Screen and texel coordinates coincide, so pixel (x, y) must show texel (x, y). The two
    // triangles share the diagonal and together cover the 5 x 5 square.
    const TSampledTexture texture(view);
    DrawTexturedTriangle({{{0, 0}, {4, 0}, {4, 4}}}, {{{0, 0}, {4, 0}, {4, 4}}}, surface, texture);
    DrawTexturedTriangle({{{4, 4}, {0, 4}, {0, 0}}}, {{{4, 4}, {0, 4}, {0, 0}}}, surface, texture);
    for (int32_t v = 0; v < kHeight; ++v)
      for (int32_t u = 0; u < kWidth; ++u)
        ASSERT_EQ(PixelAt(surface, u, v), expectedWord(u, v))
            << "texel " << u << "," << v << (bottomUp ? " bottom-up" : " top-down");
    if (bottomUp) {
      // Texel (0, 1) starts 16 bytes before scan line 0, texel (4, 2) at byte 12 of the scan
      // line 32 bytes before it.
      const uint8_t* s0 = view.ScanLine0;
      EXPECT_EQ(PixelAt(surface, 0, 1), uint32_t(s0[-16] | s0[-15] << 8 | s0[-14] << 16));
      EXPECT_EQ(PixelAt(surface, 4, 2), uint32_t(s0[-20] | s0[-19] << 8 | s0[-18] << 16));
    }
  }
}

// Each texel triangle collapses to one point, so every pixel of a triangle shows one texel. The
// diagonal pixels must show the second triangle's (5, 5), while the corners (9, 1) and (1, 9) lie
// in only one triangle each.
TEST(TexturedTriangle, SharedEdgesAreDrawnByBothTrianglesAndTheLaterOneWins) {
  TexelImage image(8, 8);
  TBmpSpeed surface(12, 12);
  // A square split on its diagonal; the second triangle reads other texels.
  DrawTexturedTriangle({{{1, 1}, {9, 1}, {9, 9}}}, {{{0, 0}, {0, 0}, {0, 0}}}, surface,
                       image.Texture());
  DrawTexturedTriangle({{{9, 9}, {1, 9}, {1, 1}}}, {{{5, 5}, {5, 5}, {5, 5}}}, surface,
                       image.Texture());
  for (int32_t i = 1; i <= 9; ++i)
    EXPECT_EQ(PixelAt(surface, i, i), TexelWordOf(5, 5)) << i;
  EXPECT_EQ(PixelAt(surface, 9, 1), TexelWordOf(0, 0));
  EXPECT_EQ(PixelAt(surface, 1, 9), TexelWordOf(5, 5));
}

// Each triangle has a vertex outside the 16 x 16 surface: x of -1, x or y of 16 (the size itself),
// or the int32 extremes. The whole triangle is then skipped, not clipped, so nothing may be
// recorded.
TEST(TexturedTriangle, VerticesOutsideTheSurfaceDrawNothing) {
  TexelImage image(8, 8);
  RecordingSurface surface(16, 16);
  const TTriangle2 outside[] = {{{{-1, 0}, {5, 5}, {0, 5}}},
                                {{{0, 0}, {16, 5}, {0, 5}}},
                                {{{0, 0}, {5, 5}, {0, 16}}},
                                {{{INT32_MIN, 0}, {5, 5}, {0, INT32_MAX}}}};
  for (const auto& screen : outside)
    DrawTexturedTriangle(screen, {{{0, 0}, {7, 0}, {0, 7}}}, surface, image.Texture());
  EXPECT_TRUE(surface.Writes.empty());
}

// The only accepted words are white, or a word carrying the texel mark whose u and v lie within
// the 4 x 4 image.
TEST(TexturedTriangle, ExtremeTexelsNeverReadOutsideTheImage) {
  // Texel coordinates far beyond any image: differences wrap, magnitudes of INT32_MIN stay
  // outside, and nothing but white or untouched pixels can result.
  TexelImage image(4, 4);
  RecordingSurface surface(32, 32);
  const TTriangle2 texels[] = {{{{INT32_MIN, INT32_MIN}, {INT32_MAX, 0}, {0, INT32_MAX}}},
                               {{{INT32_MAX, INT32_MAX}, {INT32_MIN, INT32_MIN}, {3, 3}}}};
  for (const auto& t : texels)
    DrawTexturedTriangle({{{0, 0}, {30, 5}, {3, 30}}}, t, surface, image.Texture());
  for (const auto& w : surface.Writes) {
    const bool texel =
        (w.word >> 16) == kTexelMark && (w.word & 0xFF) < 4 && ((w.word >> 8) & 0xFF) < 4;
    ASSERT_TRUE(w.word == kWhiteWord || texel) << std::hex << w.word;
  }
}

// Properties over 3000 random triangles, degenerate ones included: every write lies in the screen
// bounding box, no pixel is written twice, and each sampled texel lies in the texel bounding box.
// At least one pixel is always written, as case E's single point shows. Texel coordinates of at
// most 31 fit in the byte Describe reads.
TEST(TexturedTriangle, RandomTrianglesStayInTheirBoxesAndWriteEachPixelOnce) {
  std::mt19937 rng(20261215);
  std::uniform_int_distribution<int32_t> screenCoord(0, 23), texelCoord(0, 31);
  TexelImage image(32, 32);
  for (int trial = 0; trial < 3000; ++trial) {
    TTriangle2 screen, texels;
    for (int k = 0; k < 3; ++k) {
      screen[k] = {screenCoord(rng), screenCoord(rng)};
      texels[k] = {texelCoord(rng), texelCoord(rng)};
    }
    RecordingSurface surface(24, 24);
    DrawTexturedTriangle(screen, texels, surface, image.Texture());
    auto [xmin, xmax] = std::minmax({screen[0].X, screen[1].X, screen[2].X});
    auto [ymin, ymax] = std::minmax({screen[0].Y, screen[1].Y, screen[2].Y});
    auto [umin, umax] = std::minmax({texels[0].X, texels[1].X, texels[2].X});
    auto [vmin, vmax] = std::minmax({texels[0].Y, texels[1].Y, texels[2].Y});
    std::set<std::pair<int32_t, int32_t>> seen;
    ASSERT_FALSE(surface.Writes.empty());
    for (const auto& w : surface.Writes) {
      ASSERT_TRUE(w.x >= xmin && w.x <= xmax && w.y >= ymin && w.y <= ymax) << trial;
      ASSERT_TRUE(seen.insert({w.x, w.y}).second) << "pixel written twice, trial " << trial;
      const int32_t u = w.word & 0xFF, v = (w.word >> 8) & 0xFF;
      ASSERT_TRUE(u >= umin && u <= umax && v >= vmin && v <= vmax) << trial;
    }
    // Every row from the top vertex to the bottom one has pixels, both ends of the long edge too.
    for (int32_t y = ymin; y <= ymax; ++y)
      ASSERT_TRUE(std::any_of(surface.Writes.begin(), surface.Writes.end(),
                              [&](const PixelWrite& w) { return w.y == y; }))
          << "row " << y << " trial " << trial;
  }
}

// The frame surface takes faster walks (white spans without an image; integer walks with the
// halfway pixels settled apart when every texel lies inside the image); they must store exactly
// what the rules store pixel by pixel, with either integer walk.
class FrameSurfaceWalks : public ::testing::TestWithParam<bool> {
 protected:
  // The packed walk is a process-wide switch. It is saved here and restored in TearDown, so later
  // tests see the setting they started with.
  void SetUp() override {
    wasPacked = PackedTexelWalkEnabled();
    EnablePackedTexelWalk(GetParam());
    if (GetParam() && !PackedTexelWalkEnabled())
      GTEST_SKIP() << "this processor has no fast bit extract: the packed walk is never taken";
  }
  void TearDown() override { EnablePackedTexelWalk(wasPacked); }

  // Both surfaces start from the same mark, so pixels neither path writes compare equal. A
  // whole-buffer memcmp settles the usual case, and only a mismatch scans for the first differing
  // pixel. FAIL returns from this helper alone, which is why callers check HasFatalFailure.
  static void ExpectSameAsByPixel(const TTriangle2& screen, const TTriangle2& texels,
                                  const TSampledTexture& texture, TBmpSpeed& fast,
                                  TBmpSpeed& reference, const std::string& what) {
    FillSurface(fast, 0x5A5A5A5A);
    FillSurface(reference, 0x5A5A5A5A);
    DrawTexturedTriangle(screen, texels, fast, texture);
    DrawTexturedTriangleByPixel(screen, texels, reference, texture.Image());
    if (std::memcmp(fast.Bits(), reference.Bits(), size_t(fast.ImageSize())) == 0)
      return;
    for (int32_t y = 0; y < fast.Height(); ++y)
      for (int32_t x = 0; x < fast.Width(); ++x)
        if (PixelAt(fast, x, y) != PixelAt(reference, x, y)) {
          FAIL() << what << ": first differing pixel (" << x << ", " << y << "): walk 0x"
                 << std::hex << PixelAt(fast, x, y) << ", rules 0x" << PixelAt(reference, x, y)
                 << std::dec << "; screen " << Describe(screen) << ", texels " << Describe(texels);
        }
  }

  static std::string Describe(const TTriangle2& t) {
    std::ostringstream out;
    for (const TPoint2& p : t)
      out << "(" << p.X << ", " << p.Y << ")";
    return out.str();
  }

  bool wasPacked = false;
};

// Images vary in odd sizes and row order. Every seventh trial drops the image (white spans), every
// fifth lets texels stray 3 beyond the image on each side, and every eleventh flattens the edge
// from vertex 0 to vertex 1.
TEST_P(FrameSurfaceWalks, MatchThePixelByPixelRulesOnRandomTriangles) {
  std::mt19937 rng(4242);
  std::uniform_int_distribution<int32_t> coord(0, 199);
  struct Image {
    int32_t width, height;
    bool bottomUp;
  };
  const Image images[] = {{256, 256, true}, {161, 97, false}, {5, 3, true}, {1, 1, true}};
  TBmpSpeed fast(200, 200), reference(200, 200);
  for (int trial = 0; trial < 1500; ++trial) {
    const Image& im = images[trial % 4];
    const TexelImage image(im.width, im.height, im.bottomUp);
    TTextureImage view = image.View();
    if (trial % 7 == 0)
      view.Width = view.Height = 0;  // no image: white spans
    TTriangle2 screen, texels;
    for (int k = 0; k < 3; ++k) {
      screen[k] = {coord(rng), coord(rng)};
      // Mostly inside the image (the integer walks); now and then beyond it (the rules).
      const int32_t slack = trial % 5 == 0 ? 3 : 0;
      texels[k] = {std::uniform_int_distribution<int32_t>(-slack, im.width - 1 + slack)(rng),
                   std::uniform_int_distribution<int32_t>(-slack, im.height - 1 + slack)(rng)};
    }
    if (trial % 11 == 0)
      screen[1].Y = screen[0].Y;  // flat edges
    ExpectSameAsByPixel(screen, texels, TSampledTexture(view), fast, reference,
                        "trial " + std::to_string(trial));
  }
}

// Images as wide or as tall as the loader takes leave the integer walks few fraction bits, which
// limits how long a span each may take: spans across the whole surface, with texel steps of
// thousands of texels per pixel, reach past those limits.
TEST_P(FrameSurfaceWalks, MatchThePixelByPixelRulesOnWideAndTallTextures) {
  struct Image {
    int32_t width, height;
    int trials;
  };
  const Image images[] = {{16384, 4, 400},   {4, 16384, 400},   {1 << 20, 2, 300},
                          {3, 1 << 20, 300}, {1 << 24, 1, 150}, {1, 1 << 24, 150}};
  std::mt19937 rng(1618);
  std::uniform_int_distribution<int32_t> coord(0, 399), band(0, 24);
  TBmpSpeed fast(400, 400), reference(400, 400);
  for (const Image& im : images) {
    const TexelImage image(im.width, im.height);
    // The image's word copy must exist at each of these sizes, up to 2^24 texels on a side; a null
    // copy stops the test at once.
    ASSERT_NE(image.Texture().Words(), nullptr) << im.width << " x " << im.height;
    std::uniform_int_distribution<int32_t> u(0, im.width - 1), v(0, im.height - 1);
    for (int trial = 0; trial < im.trials; ++trial) {
      TTriangle2 screen, texels;
      // Half of them wide and flat: long spans on every row.
      const int32_t top = coord(rng);
      for (int k = 0; k < 3; ++k) {
        // Even trials keep all three vertices within a 25-row band below a random top, clamped to
        // row 399, so each row's span is long; odd trials place y freely.
        screen[k] = {coord(rng), trial % 2 ? coord(rng) : std::min(top + band(rng), 399)};
        texels[k] = {u(rng), v(rng)};
      }
      ExpectSameAsByPixel(screen, texels, image.Texture(), fast, reference,
                          std::to_string(im.width) + " x " + std::to_string(im.height) +
                              ", trial " + std::to_string(trial));
      // A fatal failure inside the helper returns only from the helper, so it is checked here to
      // stop after the first reported mismatch.
      if (HasFatalFailure())
        return;
    }
  }
}

// Spans whose texel steps are simple fractions put many pixels exactly halfway: steps of 1/2,
// 3/2, 1/6, 5/12 and the like, from texel rows and columns near 0 and near powers of two, where
// the extended sums change exponent.
TEST_P(FrameSurfaceWalks, MatchThePixelByPixelRulesWhereManyPixelsAreHalfway) {
  std::mt19937 rng(99);
  TexelImage image(256, 256);
  TBmpSpeed fast(200, 200), reference(200, 200);
  const int32_t starts[] = {0, 1, 2, 3, 7, 8, 31, 32, 63, 64, 100, 127, 128, 200, 255};
  const int32_t lengths[] = {2, 4, 6, 8, 12, 16, 24, 30, 48, 60, 96, 120, 128, 192};
  for (int trial = 0; trial < 3000; ++trial) {
    const auto pick = [&](const auto& table) {
      return table[std::uniform_int_distribution<size_t>(0, std::size(table) - 1)(rng)];
    };
    // Every length in the table is even and at most 192, so w / 2 and h / 2 are exact, and x0 + w
    // stays inside the 200-pixel surface (4 + 192 = 196).
    const int32_t x0 = std::uniform_int_distribution<int32_t>(0, 4)(rng);
    const int32_t y0 = std::uniform_int_distribution<int32_t>(0, 4)(rng);
    const int32_t w = std::min(pick(lengths), 195), h = std::min(pick(lengths), 195);
    // The screen edges span w and h pixels, while texel differences come from the start table. The
    // steps are therefore simple ratios, such as 1 / 2 for a 64-texel difference over 128 pixels.
    const TTriangle2 screen = {{{x0, y0}, {x0 + w, y0 + h / 2}, {x0 + w / 2, y0 + h}}};
    TTriangle2 texels;
    for (TPoint2& t : texels)
      t = {pick(starts), pick(starts)};
    ExpectSameAsByPixel(screen, texels, image.Texture(), fast, reference,
                        "trial " + std::to_string(trial));
  }
}

// Every frame of a full turn of the spin, as the window draws them, triangle by triangle.
TEST_P(FrameSurfaceWalks, MatchThePixelByPixelRulesOverAFullTurn) {
  // The poses follow the full-turn digest test: X at the pose, Y and Z one step behind, with 360
  // standing in at pose 0. Here every third pose is taken, 121 of them in all, each in both views.
  TCubeModel model;
  BuildCubeModel(model);
  TTexCoords texCoords;
  BuildTexCoords(texCoords, 255, 255);
  TexelImage image(256, 256);
  TBmpSpeed fast(400, 400), reference(400, 400);
  for (int32_t pose = 0; pose <= 360; pose += 3) {
    const TRotation rotation = RotationFor(pose, pose == 0 ? 360 : pose - 1,
                                           pose == 0 ? 360 : pose - 1, AngleStepFor(360));
    for (bool persp : {false, true})
      for (int i = 0; i < kCubeTriangles; ++i) {
        const TTriangle2 screen = ScreenTriangle(model[i], rotation, persp);
        ExpectSameAsByPixel(screen, texCoords[i], image.Texture(), fast, reference,
                            "pose " + std::to_string(pose) + " triangle " + std::to_string(i));
      }
  }
}

// Names the two instances after the walk each requests, so a failure says which integer walk it
// came from.
INSTANTIATE_TEST_SUITE_P(Walks, FrameSurfaceWalks, ::testing::Values(true, false),
                         [](const auto& info) { return info.param ? "Packed" : "Portable"; });

// Triangles found by tools/reference/textured_reference.py, whose texels come from exact rational
// arithmetic rounded to a 64-bit significand after every operation. In 64-bit doubles the same
// steps sample other texels at the listed pixels.
struct ExactCase {
  // Each entry of differing gives a pixel, the texel that extended arithmetic samples there, and
  // the other texel that doubles sample.
  TTriangle2 screen, texels;
  size_t pixels;
  uint64_t sequenceHash;  // FNV-1a of x, y, u, v of every pixel in write order
  std::vector<std::array<int32_t, 6>> differing;  // x, y, extended u, v, double u, v
};

// Hashes the four 32-bit values of each write, byte by byte with the low byte first, 16 bytes per
// write. Order matters, so the same pixels written in another order give another hash.
uint64_t SequenceHash(const std::vector<PixelWrite>& writes) {
  uint64_t h = 0xCBF29CE484222325u;
  for (const auto& w : writes) {
    const uint32_t words[4] = {uint32_t(w.x), uint32_t(w.y), w.word & 0xFF, (w.word >> 8) & 0xFF};
    for (uint32_t word : words)
      for (int b = 0; b < 4; ++b) {
        h ^= (word >> (8 * b)) & 0xFF;
        h *= 0x100000001B3u;
      }
  }
  return h;
}

// The exact reference's pixels are outside the suite, only their hash is here: where a hash
// fails, the first write that differs from the pixel-by-pixel rules says where to look.
std::string FirstDifferenceFromTheRules(const TTriangle2& screen, const TTriangle2& texels,
                                        const TTextureImage& image,
                                        const std::vector<PixelWrite>& writes) {
  // Replays the per-pixel rules on their own recording surface. The first differing write is
  // reported, then a difference in count; if neither exists, the walk and the rules agree and only
  // the reference hash disagrees with both.
  RecordingSurface rules(400, 400);
  DrawTexturedTriangleByPixel(screen, texels, rules, image);
  for (size_t i = 0; i < std::min(writes.size(), rules.Writes.size()); ++i)
    if (!(writes[i] == rules.Writes[i]))
      return "write " + std::to_string(i) + " differs from the pixel-by-pixel rules: walk " +
             Describe({writes[i]}) + ", rules " + Describe({rules.Writes[i]});
  if (writes.size() != rules.Writes.size())
    return "the walk writes " + std::to_string(writes.size()) + " pixels, the rules " +
           std::to_string(rules.Writes.size());
  return "the walk writes what the pixel-by-pixel rules write; both differ from the reference";
}

TEST(TexturedTriangle, ExtendedPrecisionChoosesTheReferenceTexels) {
  const ExactCase cases[] = {
      // 2733 pixels, 25 of them sampled differently in doubles
      {{{{107, 230}, {190, 300}, {137, 319}}},
       {{{6, 0}, {0, 0}, {0, 53}}},
       2733,
       0x9E7568B62D9ABABDu,
       {{112, 237, 6, 2, 5, 2},
        {116, 242, 5, 4, 5, 3},
        {128, 258, 4, 9, 4, 8},
        {129, 259, 4, 9, 4, 8}}},
      // 245 pixels, 3 of them sampled differently in doubles
      {{{{116, 253}, {157, 299}, {146, 277}}},
       {{{203, 0}, {0, 0}, {0, 163}}},
       245,
       0xE152E5898879F062u,
       {{132, 268, 107, 51, 106, 51}, {135, 271, 88, 61, 87, 61}, {146, 283, 36, 60, 35, 60}}},
      // 783 pixels, 9 of them sampled differently in doubles
      {{{{187, 341}, {158, 284}, {125, 268}}},
       {{{32, 0}, {0, 0}, {0, 101}}},
       783,
       0x4BBE95CCD3FE7926u,
       {{132, 273, 1, 82, 1, 81},
        {144, 285, 5, 58, 6, 58},
        {154, 285, 2, 19, 3, 19},
        {151, 288, 5, 37, 5, 36}}},
      // 3420 pixels, 13 of them sampled differently in doubles
      {{{{87, 112}, {172, 108}, {98, 190}}},
       {{{0, 11}, {70, 11}, {70, 0}}},
       3420,
       0x749E0E8F1C2A2941u,
       {{117, 114, 28, 11, 27, 11},
        {97, 114, 11, 11, 10, 11},
        {140, 125, 56, 9, 55, 9},
        {144, 127, 60, 8, 61, 8}}},
  };
  // For each case, the pixel count and the ordered hash must match the exact reference. Each
  // listed pixel must then show the texel extended arithmetic chooses, not the one doubles would
  // sample.
  const TexelImage image(256, 256);
  for (const ExactCase& c : cases) {
    const auto writes = Draw(c.screen, c.texels, image.View());
    EXPECT_EQ(writes.size(), c.pixels);
    EXPECT_EQ(SequenceHash(writes), c.sequenceHash)
        << FirstDifferenceFromTheRules(c.screen, c.texels, image.View(), writes);
    for (const auto& d : c.differing) {
      // Guards the table itself: an entry whose extended and double texels were equal would show
      // nothing about precision.
      ASSERT_NE(std::make_pair(d[2], d[3]), std::make_pair(d[4], d[5])) << "fixture";
      const auto at = std::find_if(writes.begin(), writes.end(),
                                   [&](const PixelWrite& w) { return w.x == d[0] && w.y == d[1]; });
      ASSERT_NE(at, writes.end());
      EXPECT_EQ(at->word, TexelWordOf(d[2], d[3])) << "pixel " << d[0] << "," << d[1];
    }
  }
}
