// A file may only make the loader allocate what its own bytes can fill. This test binary counts
// every allocation to prove it.
#include <gtest/gtest.h>

#include <cstdlib>
#include <new>

#include "platform/Bitmap.h"
#include "platform/Exceptions.h"
#include "support/BmpWriter.h"

using namespace cube;

namespace {
size_t gLargest = 0;
bool gCounting = false;
}  // namespace

void* operator new(size_t size) {
  if (gCounting && size > gLargest)
    gLargest = size;
  if (void* p = std::malloc(size ? size : 1))
    return p;
  throw std::bad_alloc();
}
void operator delete(void* p) noexcept {
  std::free(p);
}
void operator delete(void* p, size_t) noexcept {
  std::free(p);
}

TEST(BitmapAllocation, NoFileMakesTheLoaderAllocateMoreThanItHolds) {
  struct Case {
    uint16_t bits;
    uint32_t compression;
  };
  for (const Case c : {Case{24, 0}, Case{8, 1}, Case{4, 2}, Case{32, 0}}) {
    BmpSpec spec;
    spec.bitCount = c.bits;
    spec.compression = c.compression;
    spec.pixelData = std::vector<uint8_t>(8, 0);
    std::vector<uint8_t> file = WriteBmp(spec);
    PutU32(file, 18, 60000);  // claims 60000 x 60000
    PutU32(file, 22, 60000);
    TBitmap b;
    gLargest = 0;
    gCounting = true;
    EXPECT_THROW(b.LoadFromMemory(file.data(), file.size()), EInvalidGraphic);
    gCounting = false;
    EXPECT_LT(gLargest, 64 * file.size()) << c.bits << " bits";
  }
}
