// The guards of every size and range worked out from a file's or a caller's numbers: exact up to
// their limit, nothing beyond it, and no overflow on the way, however large the numbers.
#include <gtest/gtest.h>

#include <cstdint>
#include <initializer_list>
#include <optional>

#include "image/CheckedSize.h"

using cube::CheckedProduct;
using cube::FitsIn;

// Each case gives the factors, the limit and the product expected, or nullopt where it must be
// refused; a zero factor yields 0 even beside two INT64_MAX factors, and no factors give 1.
TEST(CheckedProduct, ExactUpToTheLimitAndNothingBeyond) {
  struct Case {
    const char* what;
    std::initializer_list<int64_t> factors;
    uint64_t limit;
    std::optional<uint64_t> product;
  };
  // Squared, 2^32 is 2^64, which a plain uint64_t product wraps to 0; 16384 * 4 * 32767 =
  // 2147418112 fits INT32_MAX, while 32768 rows make 2^31, one too many.
  constexpr int64_t k2To32 = int64_t{1} << 32;
  const Case cases[] = {
      {"at the limit", {2, 3, 4}, 24, 24},
      {"one past it", {2, 3, 4}, 23, std::nullopt},
      {"a zero factor", {0, INT64_MAX, INT64_MAX}, 0, 0},
      {"a negative factor", {-1, 5}, 100, std::nullopt},
      {"no factors", {}, 1, 1},
      {"the largest surface", {16384, 4, 32767}, INT32_MAX, 2147418112},
      {"a row more", {16384, 4, 32768}, INT32_MAX, std::nullopt},
      {"2^64 would wrap to 0", {k2To32, k2To32}, UINT64_MAX, std::nullopt},
      {"2^63", {k2To32 / 2, k2To32}, UINT64_MAX, uint64_t{1} << 63},
      {"just below 2^64", {INT64_MAX, 2}, UINT64_MAX, UINT64_MAX - 1},
      {"past 2^64 by far", {INT64_MAX, 3}, UINT64_MAX, std::nullopt},
  };
  for (const Case& c : cases)
    EXPECT_EQ(CheckedProduct(c.factors, c.limit), c.product) << c.what;
}

TEST(FitsIn, InsideUpToTheEndAndNoWrapPastIt) {
  struct Case {
    const char* what;
    uint64_t offset, count, size;
    bool fits;
  };
  // Offset plus count must not pass size: 2 + 3 = 5 fits 5 but 2 + 4 does not, and UINT64_MAX + 2
  // would wrap to 1 under a plain sum.
  const Case cases[] = {
      {"nothing in nothing", 0, 0, 0, true},
      {"up to the end", 2, 3, 5, true},
      {"one past it", 2, 4, 5, false},
      {"nothing at the end", 5, 0, 5, true},
      {"nothing past the end", 6, 0, 5, false},
      {"an offset whose end wraps to 1", UINT64_MAX, 2, 5, false},
      {"a count whose end wraps to 0", 1, UINT64_MAX, UINT64_MAX, false},
      {"everything", 0, UINT64_MAX, UINT64_MAX, true},
  };
  for (const Case& c : cases)
    EXPECT_EQ(FitsIn(c.offset, c.count, c.size), c.fits) << c.what;
}
