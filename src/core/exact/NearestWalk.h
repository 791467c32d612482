// Nearest integers of a + k * d / m for k = 0, 1, 2, ... at one integer addition per step: those
// the extended values of the rules round to, except at the halfway steps, which the walk reports
// and leaves to the caller (docs/exact-walk.md, "Nearest integers by fixed-point walks").
#pragma once

#include <cstdint>

#include "core/exact/SmallDivisors.h"

namespace cube {

// The per-step increment of a fixed-point walk over d / m for 0 < m <= 1024, |d| < 2^30 and
// fractionBits <= 32: d * 2^fractionBits / m rounded up by between 0 and 2 units, so that the
// walked value never falls below the exact one and gains less than 2 units per step.
inline int64_t FixedStepUp(int32_t d, int32_t m, int fractionBits) {
  const uint64_t scaled = (d < 0 ? 0 - uint64_t(int64_t{d}) : uint64_t(d)) << fractionBits;
  const auto quotient = static_cast<int64_t>(QuotientOrOneLess(scaled, m));
  // Rounded up: the magnitude falls short of the exact quotient by less than two units, so two
  // more is never below a positive quotient, and a negative one is the negated shortfall.
  return d < 0 ? -quotient : d > 0 ? quotient + 2 : 0;
}

class TNearestWalk {
 public:
  // Largest m, and largest number of steps, for which the bounds below hold.
  static constexpr int32_t kMaxDenominator = kMaxSmallDivisor;

  TNearestWalk() = default;
  // For |a|, |a + d| < 2^30, so that the fixed-point values stay well inside 64 bits.
  TNearestWalk(int32_t a, int32_t d, int32_t m)
      : FValue(int64_t{a} * kOne + kOne / 2), FStep(FixedStepUp(d, m, 32)) {}

  // The nearest integer of the exact value; when Halfway(), the upper of the two.
  int32_t Nearest() const { return static_cast<int32_t>(FValue >> 32); }
  bool Halfway() const { return static_cast<uint32_t>(FValue) < kHalfwayBand; }
  void Advance() { FValue += FStep; }

  // The raw fixed-point value and step, for loops that keep them in registers.
  int64_t Value() const { return FValue; }
  int64_t Step() const { return FStep; }

 private:
  static constexpr int64_t kOne = int64_t{1} << 32;
  // A halfway step's fraction stays below 2^11 units of 2^-32, any other's is 2^21 or more
  // (docs/exact-walk.md, "Nearest integers by fixed-point walks").
  static constexpr uint32_t kHalfwayBand = uint32_t{1} << 20;

  int64_t FValue = 0, FStep = 0;
};

}  // namespace cube
