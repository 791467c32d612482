// Words scaled up by whole factors for a scaled screen: every word a Scale x Scale block of
// itself, in place, for blocks cut from inside longer rows into rows longer than they need.
#include <gtest/gtest.h>

#include <vector>

#include "window/qt/BlockScale.h"

using namespace cube;

TEST(BlockScale, EveryWordBecomesABlockOfItselfAndNothingOutsideIsWritten) {
  struct Case {
    int32_t Width, Height, Scale;
  };
  for (const Case c : {Case{1, 1, 1}, Case{5, 3, 1}, Case{1, 1, 2}, Case{7, 4, 2}, Case{3, 5, 3}}) {
    // The block starts at (2, 1) of rows 3 words longer than it is.
    const int32_t fromStride = c.Width + 3;
    std::vector<uint32_t> from(size_t(fromStride) * (c.Height + 2));
    for (size_t i = 0; i < from.size(); ++i)
      from[i] = uint32_t(i * 0x010203 + 7);
    const int32_t toStride = c.Width * c.Scale + 2;
    constexpr uint32_t kUntouched = 0xDEADBEEF;
    std::vector<uint32_t> to(size_t(toStride) * c.Height * c.Scale, kUntouched);

    ScaleBlock(from.data() + fromStride + 2, fromStride * 4, c.Width, c.Height, c.Scale, to.data(),
               toStride * 4);

    for (int32_t y = 0; y < c.Height * c.Scale; ++y) {
      for (int32_t x = 0; x < toStride; ++x) {
        const uint32_t expected = x < c.Width * c.Scale
                                      ? from[size_t(1 + y / c.Scale) * fromStride + 2 + x / c.Scale]
                                      : kUntouched;
        ASSERT_EQ(to[size_t(y) * toStride + x], expected)
            << c.Width << "x" << c.Height << " by " << c.Scale << " at " << x << "," << y;
      }
    }
  }
}
