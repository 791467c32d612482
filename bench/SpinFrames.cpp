// spin_frames [--textured] [--no-mesh] [--portable-walk] [--pause MS] [FRAMES]: the spin timer's
// frames, drawn and copied into a window's image, and their rate: back to back, or each after a
// pause of MS milliseconds as the timer leaves between its ticks (then the median frame's rate, as
// a caption shows it). --portable-walk takes the texel walk of machines without a fast bit
// extract. A plain program, with no benchmark library, so that the WebAssembly build has it
// too: run under Node (node --cpu-prof spin_frames.js ...), it shows where the module's frame goes.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <thread>
#include <vector>

#include "SpinScene.h"
#include "core/exact/TexelSpanWalk.h"

namespace {

using Clock = std::chrono::steady_clock;

double SecondsSince(Clock::time_point Start) {
  return std::chrono::duration<double>(Clock::now() - Start).count();
}

}  // namespace

int main(int argc, char** argv) {
  bool mesh = true, textured = false;
  long frames = 2000, pauseMs = 0;
  for (int i = 1; i < argc; ++i) {
    char* end = nullptr;
    if (std::strcmp(argv[i], "--textured") == 0) {
      textured = true;
    } else if (std::strcmp(argv[i], "--no-mesh") == 0) {
      mesh = false;
    } else if (std::strcmp(argv[i], "--portable-walk") == 0) {
      cube::EnablePackedTexelWalk(false);
    } else if (std::strcmp(argv[i], "--pause") == 0 && i + 1 < argc) {
      pauseMs = std::strtol(argv[++i], &end, 10);
      if (*end != '\0' || pauseMs < 0)
        frames = 0;
    } else {
      frames = std::strtol(argv[i], &end, 10);
      if (*end != '\0')
        frames = 0;
    }
  }
  if (frames < 1) {
    std::fputs(
        "usage: spin_frames [--textured] [--no-mesh] [--portable-walk] [--pause MS] "
        "[FRAMES]\n",
        stderr);
    return 2;
  }
  cube::SpinScene scene(mesh, textured, 256, 256);
  scene.RenderNext();  // untimed: the surfaces' memory touched once
  if (pauseMs == 0) {
    const Clock::time_point start = Clock::now();
    for (long i = 0; i < frames; ++i)
      scene.RenderNext();
    const double seconds = SecondsSince(start);
    std::printf("%ld frames in %.3f s: %.1f frames/s, %.1f us a frame\n", frames, seconds,
                double(frames) / seconds, 1e6 * seconds / double(frames));
    return 0;
  }
  std::vector<double> times;
  for (long i = 0; i < frames; ++i) {
    std::this_thread::sleep_for(std::chrono::milliseconds(pauseMs));
    const Clock::time_point start = Clock::now();
    scene.RenderNext();
    times.push_back(SecondsSince(start));
  }
  std::sort(times.begin(), times.end());
  const double median = times[times.size() / 2];
  std::printf("%ld frames, each after %ld ms: median %.1f us a frame, %.1f frames/s\n", frames,
              pauseMs, 1e6 * median, 1 / median);
  return 0;
}
