// Sizes worked out from numbers that a file or a caller gave: each product is checked against a
// limit as it is formed, so that no size can overflow on its way to an allocation or a read.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <optional>

namespace cube {

// The product of Factors when it is at most Limit; nothing when it is larger or a factor is
// negative. The check cannot overflow itself: the running product is at most Limit, and it is
// multiplied by a factor f only when it is at most Limit / f, so every product formed is at most
// Limit as well.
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

}  // namespace cube
