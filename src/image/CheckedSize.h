// Sizes and ranges worked out from numbers that a file or a caller gave. Each is checked against
// its limit without forming a number that could overflow on the way: a product is checked as it
// is formed, a range by what is left after its offset rather than by where it ends. Whatever
// passes can then be added and multiplied freely on its way to an allocation, a read or a write.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <optional>

namespace cube {

// The product of Factors when it is at most Limit; nothing when it is larger or a factor is
// negative. The running product is at most Limit, and it is multiplied by a factor f only when
// it is at most Limit / f, so every product formed is at most Limit as well.
inline std::optional<uint64_t> CheckedProduct(std::initializer_list<int64_t> Factors,
                                              uint64_t Limit) {
  uint64_t product = 1;
  for (const int64_t f : Factors) {
    if (f < 0)
      return std::nullopt;
    const uint64_t factor = static_cast<uint64_t>(f);
    if (factor != 0 && product > Limit / factor)
      return std::nullopt;
    product *= factor;
  }
  if (product > Limit)  // the empty product 1 against a limit of 0
    return std::nullopt;
  return product;
}

// Whether Count items from Offset lie within the first Size: bytes within a file, pixels within
// a row. Offset + Count is never formed, so that no offset, however large, wraps into range.
constexpr bool FitsIn(uint64_t Offset, uint64_t Count, uint64_t Size) {
  return Offset <= Size && Count <= Size - Offset;
}

}  // namespace cube
