// Whole frames: what the start-up frame shows, the clear's ring over successive frames, double
// buffering, a textured face checked texel by texel, and the caption.
#include <gtest/gtest.h>

#include <cfloat>
#include <charconv>
#include <cmath>
#include <memory>
#include <random>
#include <vector>

#include "core/FrameRate.h"
#include "core/SampledTexture.h"
#include "core/SceneRenderer.h"
#include "core/TexturedTriangle.h"
#include "gdi/ImageDeviceContext.h"
#include "number/ExtendedLiteral.h"
#include "number/FixedNotation.h"
#include "support/KnownFrames.h"
#include "support/SurfaceProbe.h"
#include "support/TexelImage.h"
#include "support/X87Bits.h"

using namespace cube;

namespace {

constexpr uint32_t kRingWord = 0x0000C0C0;  // the outline pen stored raw by the clear

class FixedControls : public TSceneControls {
 public:
  explicit FixedControls(TSceneSettings s) : FSettings(s) {}
  TSceneSettings ReadSettings() const override { return FSettings; }
  TSceneSettings FSettings;
};

struct Scene {
  TBmpSpeed b0{400, 400}, b1{400, 400};
  TBmpSpeed* buffers[2] = {&b0, &b1};
  uint8_t backIndex = 0;
  TCubeModel model;
  TTexCoords tex;
  Scene() {
    BuildCubeModel(model);
    BuildTexCoords(tex, 199, 199);
  }
  std::string Render(const TSceneSettings& s, HDC dc, const TSampledTexture& texture = {}) {
    const TScene scene{model, tex, AngleStepFor(360), texture};
    return RenderScene(scene, TFrameBuffers{buffers, backIndex}, FixedControls(s), dc, ".");
  }
  const TBmpSpeed& Presented() const { return *buffers[backIndex ^ 1]; }
};

}  // namespace

TEST(SceneRenderer, StartUpFrameIsTheOutlineOfTheMinusYFaceOnBlack) {
  Scene scene;
  TImageDeviceContext dc(394, 580, 0x777777);
  scene.Render(TSceneSettings{}, &dc);
  EXPECT_EQ(scene.backIndex, 1);
  const TBmpSpeed& frame = scene.Presented();
  EXPECT_EQ(&frame, &scene.b0);
  for (int32_t y = 0; y < 400; ++y)
    for (int32_t x = 0; x < 400; ++x)
      ASSERT_EQ(PixelAt(frame, x, y), StartUpFrameWord(x, y)) << x << "," << y;
  // Presented: the window shows the frame's 394 visible columns from (0, 0).
  EXPECT_EQ(dc.Pixel(120, 120), kOutlineWord);
  EXPECT_EQ(dc.Pixel(0, 0), 0u);
  EXPECT_EQ(dc.Pixel(0, 400), 0x777777u);
}

TEST(SceneRenderer, RingIsBlackOnEachSurfacesFirstFrameThenThePenAndBuffersAlternate) {
  Scene scene;
  TImageDeviceContext dc(400, 400);
  for (int frame = 1; frame <= 5; ++frame) {
    TSceneSettings s;
    s.Mesh = frame % 2 == 0;  // with or without outlines, the ring follows the same rule
    scene.Render(s, &dc);
    EXPECT_EQ(scene.backIndex, frame % 2) << "after frame " << frame;
    const uint32_t ring = frame <= 2 ? 0u : kRingWord;
    const TBmpSpeed& f = scene.Presented();
    for (int32_t i = 0; i < 400; ++i) {
      ASSERT_EQ(PixelAt(f, i, 0), ring) << "frame " << frame;
      ASSERT_EQ(PixelAt(f, 399, i), ring) << "frame " << frame;
    }
    EXPECT_EQ(f.FPenColor, kOutlineColor);
    EXPECT_EQ(dc.Pixel(0, 0), ring);
  }
}

TEST(SceneRenderer, WaitsForTheDisplayBeforeItDrawsIntoTheBackBuffer) {
  // A display that may still read the frame before last holds up GdiFlush: each frame must ask
  // before its first store into the surface, and only once.
  Scene scene;
  TImageDeviceContext dc(400, 400);
  constexpr uint32_t kUntouched = 0x00ABCDEF;
  std::vector<const TBmpSpeed*> asked;
  auto display = std::make_unique<TSectionWatch>(
      [](uint64_t) {},
      [&] {
        const TBmpSpeed& back = *scene.buffers[scene.backIndex];
        EXPECT_EQ(PixelAt(back, 0, 0), kUntouched) << "drawn into before the wait";
        EXPECT_EQ(PixelAt(back, 200, 200), kUntouched) << "drawn into before the wait";
        asked.push_back(&back);
      });
  for (int frame = 0; frame < 3; ++frame) {
    scene.b0.SetPixel(0, 0, kUntouched);
    scene.b0.SetPixel(200, 200, kUntouched);
    scene.b1.SetPixel(0, 0, kUntouched);
    scene.b1.SetPixel(200, 200, kUntouched);
    scene.Render(TSceneSettings{}, &dc);
  }
  display.reset();
  EXPECT_EQ(asked, (std::vector<const TBmpSpeed*>{&scene.b0, &scene.b1, &scene.b0}));
}

TEST(SceneRenderer, NothingCheckedLeavesOnlyTheClearedSurface) {
  Scene scene;
  TImageDeviceContext dc(400, 400);
  TSceneSettings s;
  s.Mesh = false;
  s.X = 30;
  s.Y = 60;
  s.Z = 90;
  scene.Render(s, &dc);
  EXPECT_TRUE(PixelsNot(scene.Presented(), 0).empty());
}

// The clear covers the surface it draws on, whatever its size: the ring on its edges, black
// inside.
TEST(SceneRenderer, NothingCheckedClearsASurfaceOfAnySize) {
  const TCubeModel model = [] {
    TCubeModel m;
    BuildCubeModel(m);
    return m;
  }();
  TTexCoords tex;
  BuildTexCoords(tex, 199, 199);
  const TSampledTexture texture;
  TSceneSettings s;
  s.Mesh = false;
  TBmpSpeed surface(430, 410);
  surface.FPenColor = kOutlineColor;
  DrawScene(TScene{model, tex, AngleStepFor(360), texture}, s, surface);
  for (int32_t y = 0; y < surface.Height(); ++y)
    for (int32_t x = 0; x < surface.Width(); ++x) {
      const bool ring = x == 0 || y == 0 || x == surface.Width() - 1 || y == surface.Height() - 1;
      ASSERT_EQ(PixelAt(surface, x, y), ring ? kRingWord : 0u) << x << "," << y;
    }
}

// Without outlines, as here, this frame also shows that edge-on faces are left out: drawn, they
// would put texels of their own on the face's edge (at its corner (120, 120)). No frame of the
// full turn can show it, nor the start-up frame: they are outlined, and whatever an edge-on face
// draws lies under an outline, so that every digest of the turn is the same with edge-on faces
// drawn (checked).
TEST(SceneRenderer, TexturedFaceShowsTheImageUprightTexelForPixel) {
  Scene scene;
  BuildTexCoords(scene.tex, kFaceTexels - 1, kFaceTexels - 1);
  TexelImage image(kFaceTexels, kFaceTexels);
  TImageDeviceContext dc(400, 400);
  TSceneSettings s;
  s.Mesh = false;
  s.Textured = true;
  scene.Render(s, &dc, image.Texture());
  const TBmpSpeed& frame = scene.Presented();
  // The first frame on the surface: its ring is black like the rest outside the face.
  for (int32_t y = 0; y < 400; ++y)
    for (int32_t x = 0; x < 400; ++x)
      ASSERT_EQ(PixelAt(frame, x, y), TexturedFaceFrameWord(x, y)) << x << "," << y;
}

TEST(SceneRenderer, TexturedWithoutAnImageIsWhiteUnderTheOutline) {
  Scene scene;
  TImageDeviceContext dc(400, 400);
  TSceneSettings s;
  s.Textured = true;
  scene.Render(s, &dc);
  const TBmpSpeed& frame = scene.Presented();
  EXPECT_EQ(PixelAt(frame, 200, 150), kWhiteWord);
  EXPECT_EQ(PixelAt(frame, 120, 200), kOutlineWord);  // the outline is drawn after the fill
  EXPECT_EQ(PixelAt(frame, 200, 200), kOutlineWord);  // the diagonal
  EXPECT_EQ(PixelAt(frame, 119, 200), 0u);
}

TEST(SceneRenderer, CaptionIsTheFrameRateWithTwoDecimals) {
  Scene scene;
  TImageDeviceContext dc(400, 400);
  const std::string caption = scene.Render(TSceneSettings{}, &dc);
  // Digits, a point, exactly two digits, " FPS".
  const size_t point = caption.find('.');
  const auto digits = [&](size_t from, size_t to) {
    return from < to && caption.find_first_not_of("0123456789", from) >= to;
  };
  ASSERT_NE(point, std::string::npos) << caption;
  ASSERT_EQ(caption.size(), point + 7) << caption;
  EXPECT_TRUE(digits(0, point) && digits(point + 1, point + 3) &&
              caption.compare(point + 3, 4, " FPS") == 0)
      << caption;
}

TEST(FrameRate, FormatsWithTwoDecimalsAndTheGivenSeparator) {
  struct Case {
    Extended fps;
    const char* separator;
    const char* text;
  };
  const Case cases[] = {
      {200, ".", "200.00 FPS"},
      {200, ",", "200,00 FPS"},
      {200, "", "200.00 FPS"},
      {ExtendedOf(1234567.891_ext), ".", "1234567.89 FPS"},  // no thousands separators
      {0.125, ".", "0.12 FPS"},                              // an exact half goes to even
      {0.375, ",", "0,38 FPS"},
      {ExtendedOf(99.999_ext), ".", "100.00 FPS"},
      {Extended(1e9) / 3, "\u066B", "333333333\u066B33 FPS"},  // a separator of more than one byte
  };
  for (const Case& c : cases)
    EXPECT_EQ(FormatFrameRate(c.fps, c.separator), c.text);
}

// The caption rounds the exact binary value itself. The reference is the library's fixed
// formatting of the x87's same value where there is one, the general fixed notation (checked
// against the library on x86-64) elsewhere; over exact ties, fractions, tiny and huge values,
// and those the caption hands to the general notation itself.
TEST(FrameRate, RoundsAsTheLibraryFormatsTwoDecimals) {
  const auto reference = [](Extended x) {
#if defined(__x86_64__) && LDBL_MANT_DIG == 64
    char digits[128];
    const auto [end, error] = std::to_chars(digits, digits + sizeof digits, X87Of(SoftOf(x)),
                                            std::chars_format::fixed, 2);
    return std::string(digits, error == std::errc() ? end : digits) + " FPS";
#else
    return FixedNotation(SoftOf(x), 2) + " FPS";
#endif
  };
  std::mt19937_64 rng(17);
  std::vector<Extended> values = {Extended(0),
                                  -Extended(0),
                                  ExtendedOf(0.005_ext),
                                  ExtendedOf(0.015_ext),
                                  2.5,
                                  ExtendedOf(1.005_ext),
                                  ExtendedOf(9007199254740991.5_ext),
                                  ExtendedOf(9007199254740992.0_ext),
                                  ExtendedOf(1e30_ext),
                                  ExtendedOf(SoftExtended::Infinity()),
                                  ExtendedOf(SoftExtended::DefaultNaN()),
                                  -ExtendedOf(SoftExtended::DefaultNaN()),
                                  ExtendedOf(SoftExtended::FromBits(0, 1))};  // the least subnormal
  for (int i = 0; i < 20000; ++i) {
    values.push_back(Extended(rng() % 100000000) / 8);  // every kind of tie at the third decimal
    values.push_back(Extended(rng() % 2000000000) / Extended(rng() % 100000 + 1));
    values.push_back(Extended(rng()) * Extended(std::ldexp(1.0, -int(rng() % 140))));
    values.push_back(-Extended(rng() % 1000000) / 64);
  }
  for (const Extended x : values)
    ASSERT_EQ(FormatFrameRate(x, "."), reference(x)) << x;
}
