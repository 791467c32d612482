// The limit of a textured and mesh frame's pixel work on this machine: the same stores without
// any exactness. The spans of every pose (where each starts, its direction, its length and its
// texel walk) and its outline pixels are taken once from the rules, untimed; a run then clears a
// surface, walks each span with the packed walk's inner loop (nearest texels along the steps
// taken, no halfway pixel told apart), stores the outline pixels, triangle by triangle in the
// frame's order, and copies the surface to the window as a frame does.
#pragma once

#include <cstdint>
#include <vector>

#include "core/BmpSpeed.h"
#include "core/SceneRenderer.h"

namespace cube {

class PixelWorkLimit {
 public:
  // Needs the packed walk (a fast bit extract) and a texture it can walk: Available() says.
  explicit PixelWorkLimit(const TScene& Scene);

  bool Available() const { return FAvailable; }

  // The pixel work of pose p on the back one of two surfaces of its own, then the copy to DC.
  void Run(int32_t p, HDC DC);
  // Reads pose p's spans and pixels, so that a run of p finds them in the caches as a frame
  // finds its tables.
  void Touch(int32_t p) const;

  // Spans and outline pixels of pose p, for the counters.
  int64_t SpanCount(int32_t p) const;
  int64_t OutlinePixels(int32_t p) const;

 private:
  struct Span {
    uint32_t start;  // the first pixel's word index on the surface
    int32_t step;    // +1 or -1
    int32_t count;   // pixels
    uint64_t p, dp;  // the packed texel walk
  };
  // One drawn triangle's work: its spans, then its outline pixels.
  struct Triangle {
    uint32_t spansEnd, outlineEnd;
  };
  struct Pose {
    std::vector<Span> spans;
    std::vector<uint32_t> outline;  // word indices
    std::vector<Triangle> triangles;
  };

  void TakePose(int32_t p, const TScene& Scene, TBmpSpeed& Scratch);

  bool FAvailable = false;
  const uint32_t* FWords = nullptr;
  uint64_t FMask = 0;
  uint32_t FOutlineWord = 0;
  std::vector<Pose> FPoses;
  TBmpSpeed FB0{400, 400}, FB1{400, 400};
  TBmpSpeed* FBack = &FB0;
};

}  // namespace cube
