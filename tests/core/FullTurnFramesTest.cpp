// Every frame of a full turn of the spin timer, textured and outlined, in the parallel and the
// perspective view, against digests of the same frames recorded from the x87 build on x86-64:
// the frames of every other build (the software extended real, other processors) must be the
// same bytes.
//
// CUBE_WRITE_FULL_TURN_DIGESTS=FILE writes the digests' source file afresh (from the x87 build
// only: tests/support/FullTurnFrameDigests.cpp).
#include <gtest/gtest.h>

#include <cinttypes>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>

#include "core/SceneRenderer.h"
#include "number/SliderSineTable.h"
#include "support/FullTurnFrameDigests.h"
#include "support/TexelImage.h"

using namespace cube;

namespace {

uint64_t DigestOf(const TBmpSpeed& S) {
  return FrameDigest(S.Bits(), size_t(S.ImageSize()) / 4);
}

// The frames of every pose as the spin timer steps through them: X at the pose, Y and Z one
// step behind; a 256 x 256 image over every face. One surface per view, so that every frame but
// the first has the outline colour's ring.
class FullTurn {
 public:
  FullTurn() : FImage(256, 256) {
    BuildCubeModel(FModel);
    BuildTexCoords(FTexCoords, 255, 255);
  }

  // The digests of pose p's parallel and perspective frames.
  TFrameDigests At(int32_t p) {
    TSceneSettings s;
    s.X = p;
    s.Y = s.Z = p == 0 ? 360 : p - 1;
    s.Mesh = s.Textured = true;
    const TScene scene{FModel, FTexCoords, AngleStepFor(360), FImage.Texture()};
    s.Persp = false;
    DrawScene(scene, s, FParallel);
    s.Persp = true;
    DrawScene(scene, s, FPerspective);
    return {DigestOf(FParallel), DigestOf(FPerspective)};
  }

 private:
  TCubeModel FModel;
  TTexCoords FTexCoords;
  TexelImage FImage;
  TBmpSpeed FParallel{400, 400}, FPerspective{400, 400};
};

std::string DigestsSource() {
  std::string text =
      "// Written by cube_core_tests of the x87 build with CUBE_WRITE_FULL_TURN_DIGESTS set: not\n"
      "// to be edited by hand.\n"
      "#include \"support/FullTurnFrameDigests.h\"\n"
      "\n"
      "const TFrameDigests kFullTurnFrameDigests[kFullTurnPoses] = {\n";
  FullTurn turn;
  for (int32_t p = 0; p < kFullTurnPoses; ++p) {
    const TFrameDigests d = turn.At(p);
    char line[96];
    std::snprintf(line, sizeof line, "    {0x%016" PRIX64 ", 0x%016" PRIX64 "},  // %d\n",
                  d.Parallel, d.Perspective, int(p));
    text += line;
  }
  return text + "};\n";
}

}  // namespace

TEST(FullTurnFrames, AreTheBytesRecordedFromTheX87Build) {
  static_assert(kFullTurnPoses == kSliderSinePositions);
  FullTurn turn;
  int32_t differing = 0;
  for (int32_t p = 0; p < kFullTurnPoses; ++p) {
    const TFrameDigests d = turn.At(p);
    EXPECT_EQ(d.Parallel, kFullTurnFrameDigests[p].Parallel) << "parallel view, pose " << p;
    EXPECT_EQ(d.Perspective, kFullTurnFrameDigests[p].Perspective)
        << "perspective view, pose " << p;
    differing += d.Parallel != kFullTurnFrameDigests[p].Parallel ||
                 d.Perspective != kFullTurnFrameDigests[p].Perspective;
    if (differing >= 5)
      FAIL() << "and more: stopped at pose " << p;
  }
}

TEST(FullTurnFrames, WritesTheDigestsOnRequest) {
  const char* path = std::getenv("CUBE_WRITE_FULL_TURN_DIGESTS");
  if (path == nullptr || *path == '\0')
    GTEST_SKIP() << "set CUBE_WRITE_FULL_TURN_DIGESTS=tests/support/FullTurnFrameDigests.cpp to "
                    "write the digests from this build's frames";
  if (CUBE_SOFT_EXTENDED)
    GTEST_SKIP() << "the digests are recorded from the x87 build";
  const std::string source = DigestsSource();
  std::ofstream(path, std::ios::binary) << source;
  std::ifstream back(path, std::ios::binary);
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(back), {}), source) << path;
}
