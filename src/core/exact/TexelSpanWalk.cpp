#include "core/exact/TexelSpanWalk.h"

#include <algorithm>
#include <bit>

#include "core/exact/NearestWalk.h"

namespace cube {

namespace {

// Parallel bit extract exists with BMI2 but is microcoded, and slow, on AMD families 15h and 17h.
// (The packed walk's callers are compiled for BMI1 as well.) Other processors have no packed
// walk.
bool HasFastBitExtract() {
#if defined(__x86_64__)
  __builtin_cpu_init();
  return __builtin_cpu_supports("bmi2") && __builtin_cpu_supports("bmi") &&
         !__builtin_cpu_is("amdfam15h") && !__builtin_cpu_is("amdfam17h");
#else
  return false;
#endif
}

bool packedWalk = HasFastBitExtract();

}  // namespace

bool PackedTexelWalkEnabled() {
  return packedWalk;
}

void EnablePackedTexelWalk(bool Enabled) {
  packedWalk = Enabled && HasFastBitExtract();
}

TTexelSpanWalker::TTexelSpanWalker(const TSampledTexture& Texture)
    : FWords(Texture.Words()), FRowShift(Texture.WordsRowShift()) {
  // Each half keeps the integer bits any texel coordinate needs (at least one, which keeps the
  // shifts below within range); the rest are fraction bits.
  const int intBits = std::max(
      {1, FRowShift, int(std::bit_width(static_cast<uint32_t>(Texture.Image().Height - 1)))});
  FFracBits = 32 - intBits;
  FMask = ((uint64_t{1} << FRowShift) - 1) << FFracBits | ((uint64_t{1} << intBits) - 1)
                                                              << (32 + FFracBits);
  // Exact while 4n^2 <= 2^fracBits (docs/exact-walk.md, "The span walks").
  FPackedLongest =
      packedWalk ? std::min(TNearestWalk::kMaxDenominator, int32_t{1} << ((FFracBits - 2) / 2)) : 0;
}

}  // namespace cube
