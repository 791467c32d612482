// The pixels of a walked span whose texel position lies exactly halfway between two texels: the
// walk stored the upper texel there, and the settling stores the one the extended additions
// U := U + dU round to. How each case is decided is in docs/exact-walk.md.
#pragma once

#include <cstdint>

#include "core/exact/TexelSpanWalk.h"

namespace cube {

// A walked span with halfway steps, kept small: the walks want the first-level cache for texels.
struct THalfwaySpan {
  uint32_t* Start;
  int32_t N;               // pixels after the first; negative when walked leftward
  int32_t Lu, Lv, Su, Sv;  // the texels at the long-edge end and at the short-edge end
};

// Rewrites the halfway pixels of Count spans, walked by Walker over its texture.
void SettleHalfwaySpans(const THalfwaySpan* Spans, int32_t Count, const TTexelSpanWalker& Walker);

}  // namespace cube
