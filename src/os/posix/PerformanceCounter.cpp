#include "os/PerformanceCounter.h"

#include <chrono>

// The monotonic clock in nanoseconds: unaffected by changes of the wall clock.
bool QueryPerformanceFrequency(int64_t* Frequency) {
  *Frequency = 1'000'000'000;
  return true;
}

bool QueryPerformanceCounter(int64_t* Count) {
  const auto now = std::chrono::steady_clock::now().time_since_epoch();
  *Count = std::chrono::duration_cast<std::chrono::nanoseconds>(now).count();
  return true;
}
