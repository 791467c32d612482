#include "os/SectionMemory.h"

#include <sys/mman.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/asan_interface.h>
#define CUBE_POISON(address, size) __asan_poison_memory_region((address), (size))
#define CUBE_UNPOISON(address, size) __asan_unpoison_memory_region((address), (size))
#else
#define CUBE_POISON(address, size) ((void)(address), (void)(size))
#define CUBE_UNPOISON(address, size) ((void)(address), (void)(size))
#endif

namespace cube {

namespace {

// A memory file mapped between two guard pages; nothing when the system refuses any step.
TSectionMemory MapMemoryFile(size_t Bytes) {
  const long pageSize = sysconf(_SC_PAGESIZE);
  if (pageSize <= 0)
    return {};
  const size_t page = static_cast<size_t>(pageSize);
  if (Bytes > SIZE_MAX - 3 * page)
    return {};
  const size_t fileBytes = (Bytes + page - 1) / page * page;
  const size_t reservedBytes = fileBytes + 2 * page;

#if defined(__EMSCRIPTEN__)
  // Declared in WebAssembly's C library but not there; nothing would map the file anyway.
  const int fd = -1;
#else
  const int fd = memfd_create("bitmap-section", MFD_CLOEXEC);
#endif
  if (fd < 0)
    return {};
  if (ftruncate(fd, static_cast<off_t>(fileBytes)) != 0) {
    close(fd);
    return {};
  }
  void* reservation =
      mmap(nullptr, reservedBytes, PROT_NONE, MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE, -1, 0);
  if (reservation == MAP_FAILED) {
    close(fd);
    return {};
  }
  void* bits = mmap(static_cast<char*>(reservation) + page, fileBytes, PROT_READ | PROT_WRITE,
                    MAP_SHARED | MAP_FIXED, fd, 0);
  if (bits == MAP_FAILED) {
    munmap(reservation, reservedBytes);
    close(fd);
    return {};
  }
  // The rest of the last page is no pixel either.
  CUBE_POISON(static_cast<char*>(bits) + Bytes, fileBytes - Bytes);

  TSectionMemory memory;
  memory.Bits = bits;
  memory.Bytes = Bytes;
  memory.FileDescriptor = fd;
  memory.FileBytes = fileBytes;
  memory.Reservation = reservation;
  memory.ReservedBytes = reservedBytes;
  return memory;
}

}  // namespace

TSectionMemory AllocateSectionMemory(size_t Bytes) {
  if (Bytes == 0)
    return {};
  TSectionMemory memory = MapMemoryFile(Bytes);
  if (memory.Bits != nullptr)
    return memory;
  // Where memory files are refused (a sandbox, say), the pixels still work; only a display
  // server cannot read them where they are.
  memory.Bits = std::malloc(Bytes);
  memory.Bytes = memory.Bits ? Bytes : 0;
  return memory;
}

void ReleaseSectionMemory(const TSectionMemory& Memory) {
  if (Memory.Bits == nullptr)
    return;
  if (Memory.FileDescriptor < 0) {
    std::free(Memory.Bits);
    return;
  }
  CUBE_UNPOISON(static_cast<char*>(Memory.Bits) + Memory.Bytes, Memory.FileBytes - Memory.Bytes);
  munmap(Memory.Reservation, Memory.ReservedBytes);
  close(Memory.FileDescriptor);
}

}  // namespace cube
