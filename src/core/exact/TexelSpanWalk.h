// The inner loop of the textured rasterizer: the texel words of one span.
//
// The walks are inline so that a triangle's row loop can hold them (with its values in
// registers and no call per span). The packed one needs BMI2, so it exists on x86-64 only, and
// only functions compiled for BMI2 may call it. docs/exact-walk.md tells why the walked values
// give the texels the extended additions give, and how long a span each walk may take.
#pragma once

#if defined(__x86_64__)
#include <immintrin.h>
#endif

#include <cstddef>
#include <cstdint>

#include "core/SampledTexture.h"
#include "core/exact/NearestWalk.h"

namespace cube {

// A walked span's texel coordinates as the walk had them: fixed-point values with FracBits
// fraction bits, Start + k * Step at pixel k.
struct TWalkedCoordinates {
  int64_t UStart, UStep, VStart, VStep;
  int FracBits;
  int32_t U(int32_t k) const { return static_cast<int32_t>((UStart + k * UStep) >> FracBits); }
  int32_t V(int32_t k) const { return static_cast<int32_t>((VStart + k * VStep) >> FracBits); }
};

namespace detail {

#if defined(__x86_64__)

// U and V as two 32-bit fixed-point halves of one register, advanced by one addition; one bit
// extract gathers the integer bits of both into the texel index (v << shift) + u. With f
// fraction bits in each half, _pext_u64(q, mask) is the branch-free form of:
//
//   ((q >> (32 + f)) << shift) + ((q >> f) & ((1 << shift) - 1))
__attribute__((target("bmi2"))) inline void StoreFour(uint32_t* at, ptrdiff_t step, uint64_t q,
                                                      uint64_t dp, uint64_t dp2, uint64_t dp3,
                                                      uint64_t mask, const uint32_t* words) {
  at[0] = words[_pext_u64(q, mask)];
  at[step] = words[_pext_u64(q + dp, mask)];
  at[2 * step] = words[_pext_u64(q + dp2, mask)];
  at[3 * step] = words[_pext_u64(q + dp3, mask)];
}

__attribute__((target("bmi2"))) inline void WalkPacked(uint32_t* dst, ptrdiff_t step, int32_t count,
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
  // The plain form of the whole: for k = 0 .. count - 1, dst[k * step] = words[index(p + k * dp)].
  const uint64_t dp2 = 2 * dp, dp3 = 3 * dp, dp4 = 4 * dp;
  const uint64_t lastRound = p + uint64_t(count - 4) * dp;
  uint32_t* const lastDst = dst + (count - 4) * step;
  for (int32_t rounds = (count - 1) >> 2; rounds > 0; --rounds, dst += 4 * step, p += dp4)
    StoreFour(dst, step, p, dp, dp2, dp3, mask, words);
  StoreFour(lastDst, step, lastRound, dp, dp2, dp3, mask, words);
}

#endif

// U and V as separate 32.32 fixed-point values.
inline void WalkSeparate(uint32_t* dst, ptrdiff_t step, int32_t count, int64_t uf, int64_t duf,
                         int64_t vf, int64_t dvf, int shift, const uint32_t* words) {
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

}  // namespace detail

// Walks spans over one texture, which must have its word copy.
class TTexelSpanWalker {
 public:
  explicit TTexelSpanWalker(const TSampledTexture& Texture);

  // Whether the packed walk may be used for this image (the machine has a fast bit extract and
  // the tests have not turned it off).
  bool Packed() const { return FPackedLongest > 0; }

  // The integer bits of both packed halves, for the bit extract (where Packed()).
  uint64_t PackedMask() const { return FMask; }
  const uint32_t* Words() const { return FWords; }

  // The word of texel (u, v), which must lie inside the image.
  uint32_t WordAt(int32_t u, int32_t v) const {
    return FWords[(size_t(v) << FRowShift) + size_t(u)];
  }

  // The coordinates Walk takes for a span of n steps.
  TWalkedCoordinates Coordinates(int32_t n, int32_t u0, int32_t du, int32_t v0, int32_t dv) const {
    if (n <= FPackedLongest) {
      const int64_t half = int64_t{1} << (FFracBits - 1);
      return {(int64_t{u0} << FFracBits) + half, FixedStepUp(du, n, FFracBits),
              (int64_t{v0} << FFracBits) + half, FixedStepUp(dv, n, FFracBits), FFracBits};
    }
    const TNearestWalk u(u0, du, n), v(v0, dv, n);
    return {u.Value(), u.Step(), v.Value(), v.Step(), 32};
  }

  // Stores pixels k = 0 .. n at Start + k * Step, each the texel word at the nearest integers of
  // (u0 + k * du / n, v0 + k * dv / n); where one lies exactly halfway, the upper one.
  // Requires 0 < n <= TNearestWalk::kMaxDenominator and every such texel inside the image.
  // kPacked (only where Packed(), and only from functions compiled for BMI2) takes the packed
  // walk for the spans it rounds exactly.
  template <bool kPacked>
  void Walk(uint32_t* Start, int32_t Step, int32_t n, int32_t u0, int32_t du, int32_t v0,
            int32_t dv) const {
    using detail::WalkSeparate;
    const TWalkedCoordinates c = Coordinates(n, u0, du, v0, dv);
#if defined(__x86_64__)
    using detail::WalkPacked;
    if constexpr (kPacked) {
      if (n <= FPackedLongest) {  // the span Coordinates gave packed halves
        // Both halves stay within [0, 2^32), so a borrow or carry between them by a negative U
        // step is undone within the same addition.
        const uint64_t p = (uint64_t(c.VStart) << 32) + uint64_t(c.UStart);
        const uint64_t dp = (uint64_t(uint32_t(c.VStep)) << 32) + uint64_t(c.UStep);
        WalkPacked(Start, Step, n + 1, p, dp, FMask, FWords);
        return;
      }
    }
#endif
    WalkSeparate(Start, Step, n + 1, c.UStart, c.UStep, c.VStart, c.VStep, FRowShift, FWords);
  }

 private:
  const uint32_t* FWords;
  int FRowShift;
  // The packed walk: both coordinates in one register, each with FFracBits fraction bits.
  int FFracBits;
  uint64_t FMask;          // the integer bits of both, for the bit extract
  int32_t FPackedLongest;  // the longest span it rounds exactly; 0 when it is not used
};

// Whether walkers may use the packed walk (parallel bit extract); tests turn it off to check
// the portable walk on machines that have it. Applies to walkers made afterwards.
bool PackedTexelWalkEnabled();
void EnablePackedTexelWalk(bool Enabled);

}  // namespace cube
