/*
 * Provides a small set of GDI bitmap calls for 32-bit surfaces: CreateDIBSection allocates pixel
 * memory, DeleteObject frees it, and SetDIBitsToDevice clips a source rectangle and passes its
 * rows to the device context's PutPixels. On Windows a section wraps a system bitmap handle.
 * Elsewhere it is a TSectionMemory block with a serial, and blocks backed by a file descriptor are
 * recorded in one process-wide registry, so FindSectionShare can turn a pixel pointer into that
 * file, an offset and the serial. TSectionWatch objects register in the same registry;
 * DeleteObject calls Released on each watch with the serial, and GdiFlush calls Flush on each. The
 * registry's mutex guards both lists, and both calls run on a copy of the watch list taken outside
 * the lock.
 */
#include "gdi/Gdi.h"

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <mutex>
#include <new>
#include <optional>
#include <utility>
#include <vector>

#include "image/CheckedSize.h"
#if defined(_WIN32)
#include "os/win32/GdiBridge.h"
#else
#include "os/SectionMemory.h"
#endif

namespace cube {

#if defined(_WIN32)
// On Windows a section is the system's own, so that the window's context can take its pixels
// with the system's copy; no display server maps memory files there.
struct DIBSection {
  void* Handle;  // the real HBITMAP
};
#else
struct DIBSection {
  TSectionMemory Memory;
  // Taken from an atomic pre-increment, so the first section gets 1; watchers still receive it
  // after the memory is gone.
  uint64_t Serial;
};
#endif

namespace {

// The live sections, for the look-up of a block's share, and the displays that watch them.
struct TSectionRegistry {
  std::mutex Lock;
  std::vector<const DIBSection*> Live;
  std::vector<TSectionWatch*> Watches;
  // Atomic, so numbering a new section needs no lock.
  std::atomic<uint64_t> LastSerial{0};
};

TSectionRegistry& Registry() {
  static TSectionRegistry registry;
  return registry;
}

// The only layout the surfaces use: 32 bits per pixel, uncompressed, positive width, non-zero
// height.
bool IsSupported32BitHeader(const BITMAPINFOHEADER& h) {
  // A negative height means rows are stored top-down, a positive one bottom-up.
  return h.biSize >= sizeof(BITMAPINFOHEADER) && h.biWidth > 0 && h.biHeight != 0 &&
         h.biHeight != INT32_MIN && h.biPlanes == 1 && h.biBitCount == 32 &&
         h.biCompression == BI_RGB;
}

}  // namespace

HBITMAP CreateDIBSection(HDC hdc, const BITMAPINFO* Info, UINT Usage, void** Bits, HANDLE hSection,
                         DWORD offset) {
  if (Bits == nullptr)
    return nullptr;
  *Bits = nullptr;
  // Only the memory-only form is accepted: no device context, no caller-supplied section and no
  // offset.
  if (hdc != nullptr || Info == nullptr || Usage != DIB_RGB_COLORS || hSection != nullptr ||
      offset != 0 || !IsSupported32BitHeader(Info->bmiHeader)) {
    return nullptr;
  }
  const int64_t rows = std::llabs(Info->bmiHeader.biHeight);
  // For example, width 640 and height -480 give 640 * 4 * 480 = 1,228,800 bytes; a product above
  // kMaxDIBSectionBytes yields no value, and creation fails.
  const std::optional<uint64_t> bytes =
      CheckedProduct({Info->bmiHeader.biWidth, 4, rows}, kMaxDIBSectionBytes);
  if (!bytes)
    return nullptr;

#if defined(_WIN32)
  void* bits = nullptr;
  void* handle = win32::CreateSection(Info->bmiHeader.biWidth, Info->bmiHeader.biHeight, &bits);
  if (handle == nullptr)
    return nullptr;
  // A non-throwing new lets an allocation failure release the bitmap just made and return null.
  auto* section = new (std::nothrow) DIBSection{handle};
  if (section == nullptr) {
    win32::DeleteSection(handle);
    return nullptr;
  }
  *Bits = bits;
  return section;
#else
  const TSectionMemory memory = AllocateSectionMemory(static_cast<size_t>(*bytes));
  if (memory.Bits == nullptr)
    return nullptr;
  TSectionRegistry& registry = Registry();
  auto* section = new (std::nothrow) DIBSection{memory, ++registry.LastSerial};
  if (section == nullptr) {
    ReleaseSectionMemory(memory);
    return nullptr;
  }
  // Only a block backed by a file can be shared, so only those enter Live.
  if (memory.FileDescriptor >= 0) {
    const std::lock_guard<std::mutex> hold(registry.Lock);
    registry.Live.push_back(section);
  }
  *Bits = memory.Bits;
  return section;
#endif
}

bool DeleteObject(HBITMAP Object) {
  if (Object == nullptr)
    return false;
#if defined(_WIN32)
  cube::win32::DeleteSection(Object->Handle);
#else
  if (Object->Memory.FileDescriptor >= 0) {
    TSectionRegistry& registry = Registry();
    std::vector<TSectionWatch*> watches;
    {
      const std::lock_guard<std::mutex> hold(registry.Lock);
      // The section is in Live here, because it was added under the same descriptor test.
      registry.Live.erase(std::find(registry.Live.begin(), registry.Live.end(), Object));
      watches = registry.Watches;
    }
    // Outside the lock: a watcher may well look up other sections.
    for (TSectionWatch* watch : watches)
      watch->Released(Object->Serial);
  }
  // The memory goes after the watchers are told, while Object is still valid.
  ReleaseSectionMemory(Object->Memory);
#endif
  delete Object;
  return true;
}

std::optional<TSectionShare> FindSectionShare(const void* Pixels, size_t Bytes) {
#if defined(_WIN32)
  // Memory files are the Linux display servers' way; on Windows no section has a share.
  (void)Pixels;
  (void)Bytes;
  return std::nullopt;
#else
  TSectionRegistry& registry = Registry();
  const std::lock_guard<std::mutex> hold(registry.Lock);
  const auto address = reinterpret_cast<uintptr_t>(Pixels);
  for (const DIBSection* section : registry.Live) {
    const auto first = reinterpret_cast<uintptr_t>(section->Memory.Bits);
    // The subtraction form never computes address + Bytes. For example, in a 1000-byte block a
    // pointer at offset 900 with Bytes 200 fails, since 200 > 100.
    if (address < first || address - first > section->Memory.Bytes ||
        Bytes > section->Memory.Bytes - (address - first)) {
      continue;
    }
    // The first live section that contains the whole range wins.
    return TSectionShare{section->Memory.FileDescriptor, section->Memory.FileBytes,
                         static_cast<size_t>(address - first), section->Serial};
  }
  return std::nullopt;
#endif
}

TSectionWatch::TSectionWatch(std::function<void(uint64_t Serial)> Released,
                             std::function<void()> Flush)
    : FReleased(std::move(Released)), FFlush(std::move(Flush)) {
  TSectionRegistry& registry = Registry();
  const std::lock_guard<std::mutex> hold(registry.Lock);
  registry.Watches.push_back(this);
}

TSectionWatch::~TSectionWatch() {
  TSectionRegistry& registry = Registry();
  const std::lock_guard<std::mutex> hold(registry.Lock);
  std::erase(registry.Watches, this);
}

void GdiFlush() {
  TSectionRegistry& registry = Registry();
  std::vector<TSectionWatch*> watches;
  {
    const std::lock_guard<std::mutex> hold(registry.Lock);
    watches = registry.Watches;
  }
  // Flush runs outside the lock, so it may call back into the registry.
  for (const TSectionWatch* watch : watches)
    watch->Flush();
}

int SetDIBitsToDevice(HDC hdc, int XDest, int YDest, DWORD Width, DWORD Height, int XSrc, int YSrc,
                      UINT StartScan, UINT Lines, const void* Bits, const BITMAPINFO* Info,
                      UINT Usage) {
  if (hdc == nullptr || Bits == nullptr || Info == nullptr || Usage != DIB_RGB_COLORS)
    return 0;
  const BITMAPINFOHEADER& h = Info->bmiHeader;
  if (!IsSupported32BitHeader(h))
    return 0;
  const int64_t bitmapWidth = h.biWidth;
  const int64_t bitmapRows = std::llabs(static_cast<int64_t>(h.biHeight));
  // Only whole-bitmap bands are supported: every caller hands over the complete surface.
  if (StartScan != 0 || Lines < bitmapRows)
    return 0;

  // Clip the source rectangle to the bitmap.
  int64_t x0 = XSrc, y0 = YSrc;
  // Width and Height are DWORD, so the sums are taken in 64 bits.
  int64_t x1 = x0 + Width, y1 = y0 + Height;
  int64_t dx = XDest, dy = YDest;
  // A negative source origin moves the destination by the same amount: XSrc -5 with XDest 10 gives
  // x0 = 0 and dx = 15.
  if (x0 < 0)
    dx -= x0, x0 = 0;
  if (y0 < 0)
    dy -= y0, y0 = 0;
  if (x1 > bitmapWidth)
    x1 = bitmapWidth;
  if (y1 > bitmapRows)
    y1 = bitmapRows;
  if (x0 >= x1 || y0 >= y1)
    return 0;
  // Shifting by the clipped origin can move dx or dy outside the int32 range that PutPixels takes.
  if (dx < INT32_MIN || dx > INT32_MAX || dy < INT32_MIN || dy > INT32_MAX)
    return 0;

  // Rows are width * 4 bytes with no padding, as for every 32-bit layout.
  const int32_t rowBytes = static_cast<int32_t>(bitmapWidth * 4);
  const auto* base = static_cast<const uint8_t*>(Bits);
  if (h.biHeight < 0) {
    const auto* first = reinterpret_cast<const uint32_t*>(base + y0 * rowBytes + x0 * 4);
    hdc->PutPixels(static_cast<int32_t>(dx), static_cast<int32_t>(dy),
                   static_cast<int32_t>(x1 - x0), static_cast<int32_t>(y1 - y0), first, rowBytes);
  } else {
    // Bottom-up: the displayed top row is the last one in memory; hand it over row by row.
    for (int64_t y = y0; y < y1; ++y) {
      // With 480 rows, displayed row y = 0 is memory row 479.
      const auto* row =
          reinterpret_cast<const uint32_t*>(base + (bitmapRows - 1 - y) * rowBytes + x0 * 4);
      hdc->PutPixels(static_cast<int32_t>(dx), static_cast<int32_t>(dy + (y - y0)),
                     static_cast<int32_t>(x1 - x0), 1, row, rowBytes);
    }
  }
  // The result is the bitmap's full row count, not the number of clipped rows.
  return static_cast<int>(bitmapRows);
}

}  // namespace cube
