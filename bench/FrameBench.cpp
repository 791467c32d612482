// Whole frames at the poses the spin timer steps through, against the floor of any frame: one
// clear and one copy of the 640,000 bytes of a 400 x 400 surface.
#include <benchmark/benchmark.h>

#include <time.h>

#include <chrono>
#include <cstring>
#include <vector>

#include "PixelWorkLimit.h"
#include "SpinScene.h"

using namespace cube;

namespace {

// The floor's memory traffic: the back one of two surfaces cleared, then copied to the window's
// image.
class FloorTraffic {
 public:
  void Next() {
    std::memset(FSurfaces[FBack].data(), 0, 640000);
    benchmark::ClobberMemory();
    std::memcpy(FWindow.data(), FSurfaces[FBack].data(), 640000);
    benchmark::ClobberMemory();
    FBack ^= 1;
  }

 private:
  std::vector<uint8_t> FSurfaces[2] = {std::vector<uint8_t>(640000), std::vector<uint8_t>(640000)};
  std::vector<uint8_t> FWindow = std::vector<uint8_t>(640000);
  int FBack = 0;
};

// The seconds of the scene's next frame, drawn right after an untimed one of its own.
double FrameAfterAnother(SpinScene& scene) {
  scene.RenderNext();
  benchmark::ClobberMemory();
  const auto t0 = std::chrono::steady_clock::now();
  scene.RenderNext();
  benchmark::ClobberMemory();
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
}

void Frames(benchmark::State& state, bool mesh, bool textured, int32_t texels = 256) {
  SpinScene scene(mesh, textured, texels, texels);
  for (auto _ : state) {
    scene.RenderNext();
    benchmark::ClobberMemory();
  }
}

}  // namespace

// The same memory traffic as a frame's unavoidable part.
static void BM_FrameFloor(benchmark::State& state) {
  FloorTraffic floor;
  for (auto _ : state)
    floor.Next();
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

// A textured and mesh frame and the floor taken turn about, each timed on its own: the ratio
// then compares the two under the same conditions, however the machine's speed drifts during
// the run (on a shared machine it drifts by a third from minute to minute). Each is timed after
// untimed ones of its own kind, so that it meets the caches as it does when run alone: right
// after the other, its memory would have been pushed out. The iteration's time counts the
// untimed ones as well; the counters are what to read.
static void BM_FrameTexturedAndMeshAgainstFloor(benchmark::State& state) {
  SpinScene scene(true, true, 256, 256);
  FloorTraffic floor;
  double floorSeconds = 0, frameSeconds = 0;
  for (auto _ : state) {
    floor.Next();
    floor.Next();
    const auto t0 = std::chrono::steady_clock::now();
    floor.Next();
    const auto t1 = std::chrono::steady_clock::now();
    floorSeconds += std::chrono::duration<double>(t1 - t0).count();
    frameSeconds += FrameAfterAnother(scene);
  }
  const double iterations = double(state.iterations());
  state.counters["floor_us"] = floorSeconds / iterations * 1e6;
  state.counters["frame_us"] = frameSeconds / iterations * 1e6;
  state.counters["frame_per_floor"] = frameSeconds / floorSeconds;
}
BENCHMARK(BM_FrameTexturedAndMeshAgainstFloor);

// A textured and mesh frame against the limit of its pixel work (PixelWorkLimit.h: the same
// stores without exactness, the spans and outline pixels of each pose taken once and untimed),
// turn about at the same poses, each timed after an untimed one of its own kind at the pose
// before. Nine repetitions; the counters' medians are what to read.
static void BM_FrameTexturedAndMeshAgainstLimit(benchmark::State& state) {
  SpinScene scene(true, true, 256, 256);
  PixelWorkLimit limit(scene.Scene());
  if (!limit.Available()) {
    state.SkipWithError("no packed walk on this processor");
    return;
  }
  TImageDeviceContext window(400, 400);
  int32_t pose = 0;
  double limitSeconds = 0, frameSeconds = 0;
  int64_t spans = 0, outline = 0;
  for (auto _ : state) {
    const int32_t next = pose == kSpinPoses - 1 ? 0 : pose + 1;
    limit.Run(pose, &window);
    limit.Touch(next);
    const auto t0 = std::chrono::steady_clock::now();
    limit.Run(next, &window);
    const auto t1 = std::chrono::steady_clock::now();
    limitSeconds += std::chrono::duration<double>(t1 - t0).count();
    frameSeconds += FrameAfterAnother(scene);
    spans += limit.SpanCount(next);
    outline += limit.OutlinePixels(next);
    pose = next == kSpinPoses - 1 ? 0 : next + 1;
  }
  const double iterations = double(state.iterations());
  state.counters["limit_us"] = limitSeconds / iterations * 1e6;
  state.counters["frame_us"] = frameSeconds / iterations * 1e6;
  state.counters["frame_per_limit"] = frameSeconds / limitSeconds;
  state.counters["spans"] = double(spans) / iterations;
  state.counters["outline_px"] = double(outline) / iterations;
}
BENCHMARK(BM_FrameTexturedAndMeshAgainstLimit)->Repetitions(9)->ReportAggregatesOnly(true);

// The processor time this thread has had: a frame's cost without the time other programs on a
// shared machine took the processor from it.
static double ThreadSeconds() {
  timespec t{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return double(t.tv_sec) + double(t.tv_nsec) * 1e-9;
}

// Photo-sized textures, whose word copy is far larger than the caches: each textured pixel then
// fetches its texel from a line (and a page) of its own. A frame with the image given and one
// with the 256 x 256 texture are timed turn about, each after untimed ones of its own kind, and
// the counters give both (in processor time) and their ratio.
static void BM_FrameLargeTextureAgainst256(benchmark::State& state) {
  SpinScene large(true, true, int32_t(state.range(0)), int32_t(state.range(1)));
  SpinScene reference(true, true, 256, 256);
  double largeSeconds = 0, referenceSeconds = 0;
  const auto timed = [](SpinScene& scene) {
    scene.RenderNext();
    scene.RenderNext();
    const double t0 = ThreadSeconds();
    scene.RenderNext();
    benchmark::ClobberMemory();
    return ThreadSeconds() - t0;
  };
  for (auto _ : state) {
    referenceSeconds += timed(reference);
    largeSeconds += timed(large);
  }
  const double iterations = double(state.iterations());
  state.counters["large_us"] = largeSeconds / iterations * 1e6;
  state.counters["ref256_us"] = referenceSeconds / iterations * 1e6;
  state.counters["large_per_256"] = largeSeconds / referenceSeconds;
}
BENCHMARK(BM_FrameLargeTextureAgainst256)
    ->Args({1024, 1024})
    ->Args({4096, 4096})
    ->Args({8000, 6000})
    ->Unit(benchmark::kMicrosecond);
