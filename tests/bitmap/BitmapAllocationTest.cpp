// What loading makes the program allocate: a file may only make the loader allocate what its own
// bytes can fill, a photo-sized image is held once as the image and once as the renderer's word
// copy, with no third copy on the way, and memory that runs out changes nothing. This test binary
// replaces the global allocator, every form of it that the program uses, to watch each
// allocation and the bytes live at any moment, and to refuse large ones.
#include <gtest/gtest.h>
#include <malloc.h>

// The replaced operator new and delete are malloc and free underneath, which GCC, seeing both
// inlined, takes for a mismatched pair.
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <new>
#include <string>

#include "bitmap/Bitmap.h"
#include "bitmap/BmpPreview.h"
#include "bitmap/InvalidGraphic.h"
#include "bitmap/OutOfMemory.h"
#include "core/SampledTexture.h"
#include "support/BmpWriter.h"

using namespace cube;

namespace {

// What the C library reports of a block it gave, and its aligned blocks.
#if defined(_WIN32)
size_t UsableSize(void* p) {
  return _msize(p);
}
void* AllocateAligned(size_t size, size_t alignment) {
  return _aligned_malloc(size, alignment);
}
void FreeAligned(void* p) {
  _aligned_free(p);
}
#else
size_t UsableSize(void* p) {
  return malloc_usable_size(p);
}
void* AllocateAligned(size_t size, size_t alignment) {
  void* p = nullptr;
  return ::posix_memalign(&p, alignment, size) == 0 ? p : nullptr;
}
void FreeAligned(void* p) {
  std::free(p);
}
#endif

size_t gRefuseFrom = SIZE_MAX;  // blocks this large or larger fail, as when memory runs out
size_t gLargest = 0;            // the largest single allocation while counting
bool gCounting = false;
size_t gLive = 0;  // bytes allocated and not yet released
size_t gPeak = 0;

void Count(size_t size) {
  if (gCounting && size > gLargest)
    gLargest = size;
  gLive += size;
  if (gLive > gPeak)
    gPeak = gLive;
}

// Ordinary blocks count as the C library's usable size (a few bytes over the request).
void* Counted(void* p) {
  if (p == nullptr)
    throw std::bad_alloc();
  Count(UsableSize(p));
  return p;
}

void Release(void* p) {
  if (p == nullptr)
    return;
  gLive -= UsableSize(p);
  std::free(p);
}

// Aligned blocks count as requested: their usable size would add the slack the C library keeps
// to align them, which it never touches. The few that are live at once are listed here.
struct AlignedBlock {
  void* at;
  size_t size;
};
AlignedBlock gAligned[64];

void* Aligned(size_t size, std::align_val_t alignment) {
  if (size >= gRefuseFrom)
    throw std::bad_alloc();
  void* p = AllocateAligned(size ? size : 1, static_cast<size_t>(alignment));
  if (p == nullptr)
    throw std::bad_alloc();
  for (AlignedBlock& block : gAligned)
    if (block.at == nullptr) {
      block = {p, size};
      Count(size);
      return p;
    }
  std::abort();  // more aligned blocks at once than this test expects
}

void ReleaseAligned(void* p) {
  if (p == nullptr)
    return;
  for (AlignedBlock& block : gAligned)
    if (block.at == p) {
      gLive -= block.size;
      block = {};
      FreeAligned(p);
      return;
    }
  std::abort();
}

}  // namespace

void* operator new(size_t size) {
  if (size >= gRefuseFrom)
    throw std::bad_alloc();
  return Counted(std::malloc(size ? size : 1));
}
void* operator new(size_t size, std::align_val_t alignment) {
  return Aligned(size, alignment);
}
void operator delete(void* p) noexcept {
  Release(p);
}
void operator delete(void* p, size_t) noexcept {
  Release(p);
}
void operator delete(void* p, std::align_val_t) noexcept {
  ReleaseAligned(p);
}
void operator delete(void* p, size_t, std::align_val_t) noexcept {
  ReleaseAligned(p);
}

namespace {

std::string WriteFile(const std::string& name, const std::vector<uint8_t>& bytes) {
  const std::string path =
      ::testing::TempDir() + "cube_allocation_" + std::to_string(::getpid()) + "_" + name;
  std::ofstream(path, std::ios::binary)
      .write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
  return path;
}

// The most bytes live at once while Work runs, beyond those live when it starts.
template <class F>
size_t PeakDuring(F Work) {
  const size_t before = gLive;
  gPeak = gLive;
  Work();
  return gPeak - before;
}

}  // namespace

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
    const std::string path = WriteFile("claim.bmp", file);
    TBitmap b;
    gLargest = 0;
    gCounting = true;
    EXPECT_THROW(b.LoadFromMemory(file.data(), file.size()), EInvalidGraphic);
    EXPECT_THROW(b.LoadFromFile(path), EInvalidGraphic);
    gCounting = false;
    EXPECT_LT(gLargest, 64 * file.size()) << c.bits << " bits";
    std::remove(path.c_str());
  }
}

// A 4096 x 4096 photo: 48 MiB of rows in the file, 64 MiB as the renderer's words. Loading it
// holds the image and nothing else of its size; the word copy adds itself and nothing more.
TEST(BitmapAllocation, APhotoIsHeldOnceAsTheImageAndOnceAsTheWordCopy) {
  constexpr int32_t kSide = 4096;
  BmpSpec spec;
  spec.width = kSide;
  spec.height = kSide;
  const std::string path = WriteFile("photo.bmp", WriteBmp(spec));
  constexpr size_t kImageBytes = size_t{3} * kSide * kSide;
  constexpr size_t kWordBytes = size_t{4} * kSide * kSide;
  constexpr size_t kFewBytes = size_t{1} << 20;  // everything else a load may hold on the way

  TBitmap image;
  const size_t loading = PeakDuring([&] { image.LoadFromFile(path); });
  ASSERT_EQ(image.Width(), kSide);
  EXPECT_GE(loading, kImageBytes);
  EXPECT_LE(loading, kImageBytes + kFewBytes);

  TSampledTexture texture;
  const size_t copying = PeakDuring([&] { texture.Use(image.TextureImage()); });
  ASSERT_NE(texture.Words(), nullptr);
  EXPECT_GE(copying, kWordBytes);
  EXPECT_LE(copying, kWordBytes + kFewBytes);

  // Loading it again over both, as the window does: the old copy goes first, the old image stays
  // until the new one is complete. Never more is held than before.
  const size_t reloading = PeakDuring([&] {
    texture.Use({});
    image.LoadFromFile(path);
    texture.Use(image.TextureImage());
  });
  EXPECT_LE(reloading, kFewBytes);
  std::remove(path.c_str());
}

// The preview of a photo holds the box's picture and a row, never the image: 8000 x 6000 texels,
// 144 MB in the file, in a box of 320 x 320 (160 at 200 %).
TEST(BitmapAllocation, APreviewHoldsTheBoxNotTheImage) {
  BmpSpec spec;
  spec.width = 8000;
  spec.height = 6000;
  const std::string path = WriteFile("preview.bmp", WriteBmp(spec));
  constexpr size_t kBoxBytes = size_t{4} * 320 * 240;
  constexpr size_t kRowBytes = size_t{3} * 8000;
  TBmpPreview preview;
  const size_t reading = PeakDuring([&] { preview = ReadBmpPreview(path, 320, 320); });
  ASSERT_EQ(preview.Width, 320);
  ASSERT_EQ(preview.Height, 240);
  EXPECT_LE(reading, kBoxBytes + kRowBytes + (size_t{64} << 10));
  std::remove(path.c_str());
}

// Memory that runs out for a photo's rows: the load is refused with a message that names the
// file, and the image is the one it was, bytes and all. Memory that runs out for the renderer's
// word copy of a photo just loaded leaves the texture without one, which frames do without.
TEST(BitmapAllocation, MemoryThatRunsOutChangesNothing) {
  BmpSpec small;
  small.width = 16;
  small.height = 8;
  BmpSpec photo;
  photo.width = 1024;
  photo.height = 1024;  // 3 MiB of rows, 4 MiB of words
  const std::string smallPath = WriteFile("small.bmp", WriteBmp(small));
  const std::string photoPath = WriteFile("large.bmp", WriteBmp(photo));
  constexpr size_t kRefused = size_t{1} << 20;

  TBitmap image;
  image.LoadFromFile(smallPath);
  const TTextureImage before = image.TextureImage();
  uint8_t row[3 * 16];  // a copy on the stack: the allocator is the one under test
  std::memcpy(row, image.ScanLine(0), sizeof row);
  gRefuseFrom = kRefused;
  try {
    image.LoadFromFile(photoPath);
    ADD_FAILURE() << "the load did not fail";
  } catch (const EOutOfMemory& e) {
    EXPECT_EQ(std::string(e.what()), "Not enough memory to load \"" + photoPath + "\"");
  }
  gRefuseFrom = SIZE_MAX;
  EXPECT_EQ(image.Width(), 16);
  EXPECT_EQ(image.Height(), 8);
  EXPECT_EQ(image.TextureImage().ContentId, before.ContentId);
  EXPECT_EQ(std::memcmp(image.ScanLine(0), row, sizeof row), 0);

  image.LoadFromFile(photoPath);
  TSampledTexture texture;
  gRefuseFrom = kRefused;
  EXPECT_NO_THROW(texture.Use(image.TextureImage()));
  gRefuseFrom = SIZE_MAX;
  EXPECT_EQ(texture.Words(), nullptr);
  EXPECT_EQ(texture.Image().Width, 1024);
  EXPECT_EQ(texture.Image().ContentId, image.TextureImage().ContentId);
  std::remove(smallPath.c_str());
  std::remove(photoPath.c_str());
}
