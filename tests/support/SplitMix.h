// splitmix64: a small random generator that draws the same numbers on every host, for sweeps
// whose results are recorded on one host and checked on another.
#pragma once

#include <cstdint>

class TSplitMix {
 public:
  explicit TSplitMix(uint64_t seed) : FState(seed) {}

  uint64_t operator()() {
    uint64_t z = (FState += 0x9E3779B97F4A7C15);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EB;
    return z ^ (z >> 31);
  }
  // 0 <= result < n.
  uint64_t Below(uint64_t n) { return (*this)() % n; }
  // low <= result <= high.
  int64_t Between(int64_t low, int64_t high) {
    return low + int64_t(Below(uint64_t(high - low) + 1));
  }
  bool Coin() { return ((*this)() & 1) != 0; }

 private:
  uint64_t FState;
};
