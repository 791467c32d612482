// How the extended additions U := U + dU round a span coordinate's halfway values: alike in one
// exponent range, to the even neighbour where the sums are exact, and otherwise as the sums
// range by range give them (docs/exact-walk.md, "Settling a halfway pixel").
#pragma once

#include <cstdint>

#include "core/exact/HalfwaySteps.h"
#include "core/exact/RangeSums.h"

namespace cube {

enum class THalfwayRounding : uint8_t {
  Even,  // exact sums: the even neighbour
  Up,    // one exponent range, every sum above its exact value: the upper integer
  Down,  // one exponent range, every sum below: the lower integer
  Sums,  // as TRangeSums gives each
};

// For a coordinate from a to a + d over 0 < n <= 1024 steps with halfway steps Steps, inside the
// image (0 <= a, a + d < 2^24).
inline THalfwayRounding HalfwayRoundingOf(int32_t a, int32_t d, int32_t n,
                                          const THalfwaySteps& Steps) {
  if (Steps.ExactSums)
    return THalfwayRounding::Even;
  // The steps are p/2, 3p/2, ... and n = Count * p, so the last one is n - p/2.
  if (a < 1 || !KeepsToRange(a, d, n, n - Steps.First))
    return THalfwayRounding::Sums;
#if CUBE_SOFT_EXTENDED
  // The software type's division costs more than the integers do.
  const bool below = RunsBelow(a, d, n);
#else
  const bool below = detail::RunsBelowByExtended(a, d, n);
#endif
  return below ? THalfwayRounding::Down : THalfwayRounding::Up;
}

}  // namespace cube
