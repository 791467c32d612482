// Memory for an image's rows or for a copy of its texels.
//
// It is left uninitialised: whoever asks for it writes every element it will read, and clearing
// tens of megabytes first would cost as much again. Blocks of a huge page or more start on a
// huge-page boundary, and on Linux the kernel is asked to back their whole huge pages with huge
// pages: filling a block then takes a few faults instead of thousands, and a frame's texel
// fetches, scattered over the whole block, miss the address translation caches far less. (Windows
// gives large pages only to programs that hold a privilege for them: there the alignment is all.)
// Every block comes from the global operator new (its aligned form for the large ones), so that
// tests that replace it see all of it.
#pragma once

#if defined(__linux__)
#include <sys/mman.h>
#endif

#include <cstddef>
#include <cstdint>
#include <new>
#include <utility>

namespace cube {

inline constexpr size_t kHugePageBytes = size_t{2} << 20;

// Only advice: without transparent huge pages the block is made of small pages.
inline void AdviseHugePages(void* Data, size_t Bytes) {
#if defined(__linux__)
  ::madvise(Data, Bytes, MADV_HUGEPAGE);
#else
  (void)Data;
  (void)Bytes;
#endif
}

// The most bytes one block holds: 2 PiB, twice the largest image a loader accepts (2^24 x 2^24
// pixels of 4 bytes) and far more than any copy of its texels, yet far enough below SIZE_MAX
// that the aligned operator new, which may round a size up to its alignment without checking,
// cannot wrap. A larger request is refused before any operator new sees it. In a 32-bit address
// space (WebAssembly's) it is half of that space.
inline constexpr uint64_t kMaxPixelMemoryBytes =
    sizeof(size_t) >= 8 ? uint64_t{1} << 51 : uint64_t{SIZE_MAX / 2};
static_assert(kMaxPixelMemoryBytes <= SIZE_MAX - kHugePageBytes, "room for the alignment");

template <class T>
class TPixelMemory {
 public:
  TPixelMemory() = default;
  // Count elements, uninitialised. Throws std::bad_alloc when they cannot be had, or would take
  // more than kMaxPixelMemoryBytes.
  explicit TPixelMemory(size_t Count) : FCount(Count) {
    if (Count == 0)
      return;
    if (Count > kMaxPixelMemoryBytes / sizeof(T))
      throw std::bad_alloc();
    const size_t bytes = Count * sizeof(T);
    FHuge = bytes >= kHugePageBytes;
    if (!FHuge) {
      FData = static_cast<T*>(::operator new(bytes));
      return;
    }
    FData = static_cast<T*>(::operator new (bytes, std::align_val_t{kHugePageBytes}));
    // A last part smaller than a huge page stays in small pages, so that it takes no more memory
    // than it needs.
    AdviseHugePages(FData, bytes / kHugePageBytes * kHugePageBytes);
  }
  TPixelMemory(TPixelMemory&& Other) noexcept
      : FData(std::exchange(Other.FData, nullptr)),
        FCount(std::exchange(Other.FCount, 0)),
        FHuge(std::exchange(Other.FHuge, false)) {}
  TPixelMemory& operator=(TPixelMemory&& Other) noexcept {
    TPixelMemory released(std::move(*this));
    FData = std::exchange(Other.FData, nullptr);
    FCount = std::exchange(Other.FCount, 0);
    FHuge = std::exchange(Other.FHuge, false);
    return *this;
  }
  TPixelMemory(const TPixelMemory&) = delete;
  TPixelMemory& operator=(const TPixelMemory&) = delete;
  ~TPixelMemory() {
    if (FData == nullptr)
      return;
    if (FHuge)
      ::operator delete (FData, std::align_val_t{kHugePageBytes});
    else
      ::operator delete(FData);
  }

  T* Data() { return FData; }
  const T* Data() const { return FData; }
  size_t Size() const { return FCount; }
  bool Empty() const { return FCount == 0; }

 private:
  T* FData = nullptr;
  size_t FCount = 0;
  bool FHuge = false;  // from the aligned operator new
};

}  // namespace cube
