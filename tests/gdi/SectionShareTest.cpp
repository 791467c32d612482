// The memory of bitmap sections as a display server reads it: a block handed to a device context
// is found in its section's memory file, where the surface's own stores are; released sections
// are reported and forgotten; a store off either end of the memory faults.
#include <gtest/gtest.h>
#include <sys/mman.h>
#include <unistd.h>

#include <memory>
#include <vector>

#include "core/BmpSpeed.h"
#include "gdi/Gdi.h"
#include "os/SectionMemory.h"

using namespace cube;

TEST(SectionShare, ABlockOfASurfaceIsFoundWhereItLiesInTheMemoryFile) {
  TBmpSpeed surface(400, 400);
  const size_t bytes = 400 * 400 * 4;
  struct Case {
    const char* what;
    size_t offset;
    size_t bytes;
    bool found;
  };
  const Case cases[] = {
      {"the whole surface", 0, bytes, true},    {"a row inside", 1600 * 3, 1600, true},
      {"the last word", bytes - 4, 4, true},    {"one byte beyond the end", bytes - 4, 5, false},
      {"starting at the end", bytes, 4, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const auto share = FindSectionShare(surface.Bits() + c.offset, c.bytes);
    ASSERT_EQ(share.has_value(), c.found);
    if (share) {
      EXPECT_EQ(share->Offset, c.offset);
    }
  }
  uint32_t elsewhere[4] = {};
  EXPECT_FALSE(FindSectionShare(elsewhere, sizeof(elsewhere)));

  // The file is the surface's memory itself: what the surface stores, a mapping of the file
  // reads, with no copy in between.
  const auto share = FindSectionShare(surface.Bits(), bytes);
  ASSERT_TRUE(share);
  EXPECT_GE(share->FileBytes, bytes);
  EXPECT_EQ(share->FileBytes % size_t(sysconf(_SC_PAGESIZE)), 0u);
  void* view = mmap(nullptr, share->FileBytes, PROT_READ, MAP_SHARED, share->FileDescriptor, 0);
  ASSERT_NE(view, MAP_FAILED);
  const auto* words = static_cast<const uint32_t*>(view);
  EXPECT_EQ(words[3 * 400 + 7], 0xFFFFFFFFu);
  surface.SetPixel(7, 3, 0x00ABCDEF);
  surface.SetPixel(399, 399, 0x00123456);
  EXPECT_EQ(words[3 * 400 + 7], 0x00ABCDEFu);
  EXPECT_EQ(words[400 * 400 - 1], 0x00123456u);
  munmap(view, share->FileBytes);
}

TEST(SectionShare, ReleasedSectionsAreReportedToEveryWatchAndForgotten) {
  std::vector<uint64_t> released, alsoReleased;
  auto watch =
      std::make_unique<TSectionWatch>([&](uint64_t Serial) { released.push_back(Serial); });
  // A second display's watch does not replace the first one.
  const TSectionWatch other([&](uint64_t Serial) { alsoReleased.push_back(Serial); });
  auto* first = new TBmpSpeed(8, 8);
  auto* second = new TBmpSpeed(8, 8);
  const auto firstShare = FindSectionShare(first->Bits(), 4);
  const auto secondShare = FindSectionShare(second->Bits(), 4);
  ASSERT_TRUE(firstShare && secondShare);
  EXPECT_NE(firstShare->Serial, secondShare->Serial);

  const uint8_t* firstBits = first->Bits();
  delete first;
  EXPECT_EQ(released, std::vector<uint64_t>{firstShare->Serial});
  EXPECT_EQ(alsoReleased, released);
  EXPECT_FALSE(FindSectionShare(firstBits, 4));
  EXPECT_TRUE(FindSectionShare(second->Bits(), 4));

  // A watch that has gone hears of nothing more.
  watch.reset();
  delete second;
  EXPECT_EQ(released.size(), 1u);
  EXPECT_EQ(alsoReleased, (std::vector<uint64_t>{firstShare->Serial, secondShare->Serial}));
}

TEST(SectionMemoryDeathTest, AStoreOffEitherEndFaults) {
  const TSectionMemory memory = AllocateSectionMemory(400 * 400 * 4);
  ASSERT_GE(memory.FileDescriptor, 0) << "this system gives no memory files";
  auto* bytes = static_cast<volatile uint8_t*>(memory.Bits);
  EXPECT_DEATH(bytes[-1] = 1, "");
  EXPECT_DEATH(bytes[memory.FileBytes] = 1, "");
#if defined(__SANITIZE_ADDRESS__)
  // The rest of the last page, past the last pixel.
  EXPECT_DEATH(bytes[memory.Bytes] = 1, "");
#endif
  bytes[0] = 1;
  bytes[memory.Bytes - 1] = 1;
  ReleaseSectionMemory(memory);
}
