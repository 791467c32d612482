// a + c + c + ..., every addition rounded to extended, in closed form while the sum stays in the
// binary exponent range [2^e, 2^(e+1)) of the integer a >= 1.
//
// In that range the sum lies on the grid of 2^(e-63) and every addition rounds to it, adding the
// same amount s: c rounded to the grid. When c lies exactly halfway between two grid points, ties
// go to the even grid point; an integer sum starts on an even one, so s is then the even one of
// the two, every time. The k-th sum is therefore a + k * s exactly, and both the product and the
// sum are exact in extended arithmetic: they are multiples of the grid below 2^(e+1).
#pragma once

#include <bit>
#include <cstdint>

#include "core/ExtendedReal.h"

class TSteadySum {
 public:
  TSteadySum() = default;

  // Valid() tells whether all of the first Last sums keep to a's exponent range.
  TSteadySum(int32_t a, Extended c, int32_t Last) {
    if (a < 1 || Last < 1)
      return;  // never valid
    const int exponent = std::bit_width(static_cast<uint32_t>(a)) - 1;
    FStart = a;
    // One addition's amount: exact as a difference of two sums on the same grid, and if the
    // first sum left the range, so does the last, which the test below catches.
    FStep = (FStart + c) - FStart;
    // The sums move monotonically from a, so the last one tells whether all stay strictly
    // inside the range (a sum on its lower edge would round on a finer grid).
    const Extended last = SumAfter(Last);
    FValid =
        Extended(int64_t{1} << exponent) < last && last < Extended(int64_t{1} << (exponent + 1));
  }

  bool Valid() const { return FValid; }

  // The sum after k additions, k <= Last, when Valid().
  Extended SumAfter(int32_t k) const { return FStart + Extended(k) * FStep; }

 private:
  Extended FStart = 0, FStep = 0;
  bool FValid = false;
};
