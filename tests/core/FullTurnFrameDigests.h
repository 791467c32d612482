// Digests of the frames of a full turn recorded from the x87 build (FullTurnFramesTest.cpp).
#pragma once

#include <cstdint>

struct TFrameDigests {
  uint64_t Parallel, Perspective;
};

inline constexpr int32_t kFullTurnPoses = 361;

// Indexed by the pose, 0 to 360.
extern const TFrameDigests kFullTurnFrameDigests[kFullTurnPoses];
