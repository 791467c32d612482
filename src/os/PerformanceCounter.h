// The high-resolution counter frames are timed with: a monotonic count and its rate per second.
#pragma once

#include <cstdint>

// Counts per second of QueryPerformanceCounter. Always succeeds.
bool QueryPerformanceFrequency(int64_t* Frequency);
// The current count of a monotonic clock. Always succeeds.
bool QueryPerformanceCounter(int64_t* Count);
