// The pixel memory of a bitmap section: a memory file that the display server can map as well,
// so that presenting a frame copies nothing on our side. Plain C++ over Linux calls.
#pragma once

#include <cstddef>

namespace cube {

struct TSectionMemory {
  // The first byte, page-aligned; the memory reads as zeros at first.
  void* Bits = nullptr;
  // What was asked for.
  size_t Bytes = 0;
  // The memory file, Bytes rounded up to whole pages long; -1 for heap memory that no other
  // process can map.
  int FileDescriptor = -1;
  size_t FileBytes = 0;
  // The mapping with the inaccessible page on either side of the file.
  void* Reservation = nullptr;
  size_t ReservedBytes = 0;
};

// Bytes of pixel memory, in a memory file where the system gives one, on the heap otherwise; a
// store running off either end of a memory file faults on a guard page (or, under
// AddressSanitizer, on the poisoned rest of the last page) instead of landing in other data.
// Bits is null when no memory could be had, or Bytes is 0.
TSectionMemory AllocateSectionMemory(size_t Bytes);

// Releases what AllocateSectionMemory gave; nothing for memory without Bits.
void ReleaseSectionMemory(const TSectionMemory& Memory);

}  // namespace cube
