// Pixel memory's one limit: a request above it, or one whose size in bytes would wrap, throws
// std::bad_alloc before any operator new sees it (the aligned one may round a size near SIZE_MAX
// up past zero and return a small block). Below it, a large block starts on a huge page.
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <new>

#include "image/PixelMemory.h"

using namespace cube;

TEST(PixelMemory, RequestsAboveTheLimitThrowBadAlloc) {
  struct Case {
    const char* what;
    std::function<void()> request;
  };
  const Case cases[] = {
      {"a byte over the limit", [] { TPixelMemory<uint8_t>(kMaxPixelMemoryBytes + 1); }},
      {"a word over the limit", [] { TPixelMemory<uint32_t>(kMaxPixelMemoryBytes / 4 + 1); }},
      {"bytes that wrap when rounded up to a huge page",
       [] { TPixelMemory<uint8_t>(SIZE_MAX - kHugePageBytes / 2); }},
      {"words whose bytes wrap", [] { TPixelMemory<uint32_t>(SIZE_MAX / 4 + 2); }},
  };
  for (const Case& c : cases)
    EXPECT_THROW(c.request(), std::bad_alloc) << c.what;
}

TEST(PixelMemory, ABlockOfAHugePageOrMoreStartsOnOne) {
  TPixelMemory<uint32_t> words(kHugePageBytes / 4 + 1);
  ASSERT_EQ(words.Size(), kHugePageBytes / 4 + 1);
  EXPECT_EQ(reinterpret_cast<uintptr_t>(words.Data()) % kHugePageBytes, 0u);
  words.Data()[words.Size() - 1] = 7;  // the whole block is there (the sanitizers see the rest)
  EXPECT_EQ(words.Data()[words.Size() - 1], 7u);
}
