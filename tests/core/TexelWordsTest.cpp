// The renderer's word copy of a 24-bit image: every texel the same colour as a pixel word, from
// rows of every length, whichever conversion the processor takes.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <random>
#include <vector>

#include "core/exact/TexelWords.h"

using namespace cube;

// Rows of every length around the conversion's rounds of sixteen texels, each placed at the very
// end of its own allocation, so that reading one byte past it fails under the address sanitizer.
TEST(TexelWords, RowsOfEveryLengthGiveEachTexelAsAWord) {
  std::mt19937 rng(2024);
  for (int32_t count = 0; count <= 70; ++count) {
    const size_t bytes = 3 * size_t(count);
    const auto texels = std::make_unique<uint8_t[]>(bytes + 1);
    uint8_t* row = texels.get() + 1;  // unaligned on purpose
    for (size_t i = 0; i < bytes; ++i)
      row[i] = uint8_t(rng());
    std::vector<uint32_t> words(size_t(count) + 1, 0xDEADBEEF);
    TexelRowToWords(row, words.data(), count);
    for (int32_t u = 0; u < count; ++u)
      ASSERT_EQ(words[size_t(u)], uint32_t{row[3 * u]} | uint32_t{row[3 * u + 1]} << 8 |
                                      uint32_t{row[3 * u + 2]} << 16)
          << "texel " << u << " of " << count;
    EXPECT_EQ(words[size_t(count)], 0xDEADBEEF) << "a word past the row was written";
  }
}
