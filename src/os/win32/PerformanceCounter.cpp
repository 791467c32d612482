// The kernel's own high-resolution counter. Its functions take a LARGE_INTEGER; ours an int64_t,
// so the two of each name overload and the calls below reach the kernel's.
#include "os/PerformanceCounter.h"

#define NOMINMAX 1
#define WIN32_LEAN_AND_MEAN
#include <windows.h>

bool QueryPerformanceFrequency(int64_t* Frequency) {
  LARGE_INTEGER value;
  ::QueryPerformanceFrequency(&value);  // cannot fail on any Windows since XP
  *Frequency = value.QuadPart;
  return true;
}

bool QueryPerformanceCounter(int64_t* Count) {
  LARGE_INTEGER value;
  ::QueryPerformanceCounter(&value);
  *Count = value.QuadPart;
  return true;
}
