#include "core/TexelSpanWalk.h"

#include <immintrin.h>

#include <algorithm>
#include <bit>
#include <cstddef>

#include "core/NearestWalk.h"

namespace {

// Parallel bit extract exists with BMI2 but is microcoded, and slow, on AMD families 15h and 17h.
bool HasFastBitExtract() {
  __builtin_cpu_init();
  return __builtin_cpu_supports("bmi2") && !__builtin_cpu_is("amdfam15h") &&
         !__builtin_cpu_is("amdfam17h");
}

bool packedWalk = HasFastBitExtract();

// U and V as two 32-bit fixed-point halves of one register, advanced by one addition; one bit
// extract gathers the integer bits of both into the texel index (v << shift) + u.
__attribute__((target("bmi2"), always_inline)) inline void StoreFour(uint32_t* at, ptrdiff_t step,
                                                                     uint64_t q, uint64_t dp,
                                                                     uint64_t dp2, uint64_t dp3,
                                                                     uint64_t mask,
                                                                     const uint32_t* words) {
  at[0] = words[_pext_u64(q, mask)];
  at[step] = words[_pext_u64(q + dp, mask)];
  at[2 * step] = words[_pext_u64(q + dp2, mask)];
  at[3 * step] = words[_pext_u64(q + dp3, mask)];
}

__attribute__((target("bmi2"))) void WalkPacked(uint32_t* dst, ptrdiff_t step, int32_t count,
                                                uint64_t p, uint64_t dp, uint64_t mask,
                                                const uint32_t* words) {
  if (count < 4) {
    for (int32_t k = 0; k < count; ++k, p += dp)
      dst[k * step] = words[_pext_u64(p, mask)];
    return;
  }
  // Four pixels a round: the sums of a round depend only on its first, so they overlap. The
  // last round ends on the last pixel, storing again what an earlier round stored for the ones
  // it shares: no loop over the remainder, whose varying length the branch predictor misses.
  const uint64_t dp2 = 2 * dp, dp3 = 3 * dp, dp4 = 4 * dp;
  const uint64_t lastRound = p + uint64_t(count - 4) * dp;
  uint32_t* const lastDst = dst + (count - 4) * step;
  for (int32_t rounds = (count - 1) >> 2; rounds > 0; --rounds, dst += 4 * step, p += dp4)
    StoreFour(dst, step, p, dp, dp2, dp3, mask, words);
  StoreFour(lastDst, step, lastRound, dp, dp2, dp3, mask, words);
}

// U and V as separate 32.32 fixed-point values.
void WalkSeparate(uint32_t* dst, ptrdiff_t step, int32_t count, int64_t uf, int64_t duf, int64_t vf,
                  int64_t dvf, int shift, const uint32_t* words) {
  int32_t k = 0;
  for (; k + 1 < count; k += 2, dst += 2 * step) {
    const int64_t u1 = uf + duf, v1 = vf + dvf;
    dst[0] = words[((vf >> 32) << shift) + (uf >> 32)];
    dst[step] = words[((v1 >> 32) << shift) + (u1 >> 32)];
    uf = u1 + duf;
    vf = v1 + dvf;
  }
  if (k < count)
    *dst = words[((vf >> 32) << shift) + (uf >> 32)];
}

}  // namespace

bool PackedTexelWalkEnabled() {
  return packedWalk;
}

void EnablePackedTexelWalk(bool Enabled) {
  packedWalk = Enabled && HasFastBitExtract();
}

TTexelSpanWalker::TTexelSpanWalker(const TTextureImage& Image)
    : FWords(Image.Words), FRowShift(Image.WordsRowShift) {
  // Each half keeps the integer bits any texel coordinate needs (at least one, which keeps the
  // shifts below within range); the rest are fraction bits.
  const int intBits =
      std::max({1, FRowShift, int(std::bit_width(static_cast<uint32_t>(Image.Height - 1)))});
  FFracBits = 32 - intBits;
  FMask = ((uint64_t{1} << FRowShift) - 1) << FFracBits | ((uint64_t{1} << intBits) - 1)
                                                              << (32 + FFracBits);
  // A walked value exceeds the exact one by at most 2n units of 2^-fracBits; it rounds exactly
  // as long as that stays within 1 / (2n), the least distance of a non-halfway value from a
  // halfway one: 4n^2 <= 2^fracBits, which n <= 2^((fracBits - 2) / 2) keeps.
  FPackedLongest =
      packedWalk ? std::min(TNearestWalk::kMaxDenominator, int32_t{1} << ((FFracBits - 2) / 2)) : 0;
}

TWalkedCoordinates TTexelSpanWalker::Walk(uint32_t* Start, int32_t Step, int32_t n, int32_t u0,
                                          int32_t du, int32_t v0, int32_t dv) const {
  if (n <= FPackedLongest) {
    const uint64_t half = uint64_t{1} << (FFracBits - 1);
    const uint64_t u = (uint64_t(u0) << FFracBits) + half;
    const uint64_t v = (uint64_t(v0) << FFracBits) + half;
    const int64_t duf = FixedStepUp(du, n, FFracBits);
    const int64_t dvf = FixedStepUp(dv, n, FFracBits);
    // Both halves stay within [0, 2^32), so a borrow or carry between them by a negative U step
    // is undone within the same addition.
    const uint64_t dp = (uint64_t(uint32_t(dvf)) << 32) + uint64_t(duf);
    WalkPacked(Start, Step, n + 1, (v << 32) + u, dp, FMask, FWords);
    return {int64_t(u), duf, int64_t(v), dvf, FFracBits};
  }
  const TNearestWalk u(u0, du, n), v(v0, dv, n);
  WalkSeparate(Start, Step, n + 1, u.Value(), u.Step(), v.Value(), v.Step(), FRowShift, FWords);
  return {u.Value(), u.Step(), v.Value(), v.Step(), 32};
}
