// Block stores of one pixel word, the surface's fastest way to write a run.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>

namespace cube {

// Stores Count copies of Word from Start upward.
inline void FillWords(uint32_t* Start, size_t Count, uint32_t Word) {
  // A word of four equal bytes (black, white) is a byte fill, which the C library does with the
  // widest stores the machine has.
  if ((Word & 0xFF) * 0x01010101u == Word) {
    std::memset(Start, static_cast<int>(Word & 0xFF), Count * sizeof(uint32_t));
    return;
  }
  for (size_t i = 0; i < Count; ++i)
    Start[i] = Word;
}

// Stores Count copies of Word in direction Step (+1 or -1) starting at Start: a run of a line
// that goes left is the same block, ending at Start.
inline void FillWordsToward(uint32_t* Start, size_t Count, int32_t Step, uint32_t Word) {
  FillWords(Step > 0 ? Start : Start - (Count - 1), Count, Word);
}

}  // namespace cube
