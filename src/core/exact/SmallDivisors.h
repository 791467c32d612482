// Division by a span's length, at most 1024, as a multiplication by a table's reciprocal: the
// exact walk divides once or more per span, and a hardware division would hold each span up.
#pragma once

#include <array>
#include <cstdint>

#include "number/WideInteger.h"

namespace cube {

// The largest divisor the table serves: the longest span or edge the exact walk takes.
inline constexpr int32_t kMaxSmallDivisor = 1024;

// floor((2^64 - 1) / m) for m = 1 .. 1024.
inline constexpr std::array<uint64_t, kMaxSmallDivisor + 1> kReciprocals = [] {
  std::array<uint64_t, kMaxSmallDivisor + 1> r{};
  for (uint64_t m = 1; m < r.size(); ++m)
    r[m] = UINT64_MAX / m;
  return r;
}();

// floor(x / m) or one less, for 0 < m <= 1024: the high half of x * floor((2^64 - 1) / m).
inline uint64_t QuotientOrOneLess(uint64_t x, int32_t m) {
  return HighProduct(x, kReciprocals[m]);
}

// floor(x / m) and x mod m, for 0 < m <= 1024.
inline uint64_t QuotientOf(uint64_t x, int32_t m) {
  const uint64_t q = QuotientOrOneLess(x, m);
  // Branch-free form of: if (x - q * m >= m) ++q;
  return q + (x - q * uint64_t(m) >= uint64_t(m));
}
inline uint64_t RemainderOf(uint64_t x, int32_t m) {
  return x - QuotientOf(x, m) * uint64_t(m);
}

// floor(x / m) for x < 2^24 and 0 < m <= 1024 by one multiplication and no correction: with
// M = ceil(2^34 / m) (the table's entry shifted, plus one), M * m exceeds 2^34 by less than m,
// so x * M / 2^34 exceeds x / m by less than x / 2^34 < 1 / m, never reaching the next integer.
inline uint32_t SmallQuotientOf(uint32_t x, int32_t m) {
  const uint64_t M = (kReciprocals[m] >> 30) + 1;
  return static_cast<uint32_t>((uint64_t{x} * M) >> 34);
}
inline uint32_t SmallRemainderOf(uint32_t x, int32_t m) {
  return x - SmallQuotientOf(x, m) * uint32_t(m);
}

}  // namespace cube
