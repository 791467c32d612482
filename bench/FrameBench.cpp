// Whole frames at the poses the spin timer steps through, against the floor of any frame: one
// clear and one copy of the 640,000 bytes of a 400 x 400 surface.
#include <benchmark/benchmark.h>

#include <cstring>
#include <vector>

#include "core/SceneRenderer.h"
#include "platform/ImageDeviceContext.h"
#include "support/TexelImage.h"

namespace {

class SpinControls : public TSceneControls {
 public:
  TSceneSettings ReadSettings() const override { return settings; }
  TSceneSettings settings;
};

void Frames(benchmark::State& state, bool mesh, bool textured, int32_t texels = 256) {
  TBmpSpeed b0(400, 400), b1(400, 400);
  TBmpSpeed* buffers[2] = {&b0, &b1};
  uint8_t backIndex = 0;
  TCubeModel model;
  BuildCubeModel(model);
  TTexCoords tex;
  BuildTexCoords(tex, texels - 1, texels - 1);
  TexelImage image(texels, texels);
  TImageDeviceContext dc(400, 400);
  SpinControls controls;
  controls.settings.Mesh = mesh;
  controls.settings.Textured = textured;
  int32_t pose = 0;
  for (auto _ : state) {
    // The timer's pose: X one step ahead of Y and Z.
    controls.settings.X = pose;
    controls.settings.Y = controls.settings.Z = pose == 0 ? 360 : pose - 1;
    pose = pose == 360 ? 0 : pose + 1;
    RenderScene(buffers, backIndex, AngleStepFor(360), model, tex, image.View(), controls, &dc,
                ".");
    benchmark::ClobberMemory();
  }
}

}  // namespace

// The same memory traffic as a frame's unavoidable part: the back one of two surfaces cleared,
// then copied to the window's image.
static void BM_FrameFloor(benchmark::State& state) {
  std::vector<uint8_t> surfaces[2] = {std::vector<uint8_t>(640000), std::vector<uint8_t>(640000)};
  std::vector<uint8_t> window(640000);
  int back = 0;
  for (auto _ : state) {
    std::memset(surfaces[back].data(), 0, 640000);
    benchmark::ClobberMemory();
    std::memcpy(window.data(), surfaces[back].data(), 640000);
    benchmark::ClobberMemory();
    back ^= 1;
  }
}
BENCHMARK(BM_FrameFloor);

static void BM_FrameMeshOnly(benchmark::State& state) {
  Frames(state, true, false);
}
BENCHMARK(BM_FrameMeshOnly);

static void BM_FrameTexturedOnly(benchmark::State& state) {
  Frames(state, false, true);
}
BENCHMARK(BM_FrameTexturedOnly);

static void BM_FrameTexturedAndMesh(benchmark::State& state) {
  Frames(state, true, true);
}
BENCHMARK(BM_FrameTexturedAndMesh);

// The same with a 64 x 64 texture, which stays in the first-level cache: the difference is what
// fetching texels from further away costs.
static void BM_FrameTexturedAndMeshSmallTexture(benchmark::State& state) {
  Frames(state, true, true, 64);
}
BENCHMARK(BM_FrameTexturedAndMeshSmallTexture);
