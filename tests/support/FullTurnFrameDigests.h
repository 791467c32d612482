// Digests of the frames of the spin timer's full turn, recorded from the x87 build
// (tests/core/FullTurnFramesTest.cpp writes them), and the digest itself.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>

struct TFrameDigests {
  uint64_t Parallel, Perspective;
};

inline constexpr int32_t kFullTurnPoses = 361;

// Indexed by the pose, 0 to 360.
extern const TFrameDigests kFullTurnFrameDigests[kFullTurnPoses];

// FNV-1a over the 32-bit pixel words of a frame's Bytes, row after row.
inline uint64_t FrameDigest(const void* Bytes, size_t Words) {
  uint64_t digest = 0xCBF29CE484222325;
  for (size_t i = 0; i < Words; ++i) {
    uint32_t word;
    std::memcpy(&word, static_cast<const char*>(Bytes) + 4 * i, 4);
    digest = (digest ^ word) * 0x100000001B3;
  }
  return digest;
}
