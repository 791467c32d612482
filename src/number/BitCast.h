// The bits of one value as another type of the same size: std::bit_cast where the standard
// library has it, the compiler's own where it does not yet (emscripten's). Both work in constant
// expressions.
#pragma once

#include <bit>

namespace cube {

template <class To, class From>
requires(sizeof(To) == sizeof(From)) constexpr To BitCast(const From& Value) noexcept {
#if defined(__cpp_lib_bit_cast)
  return std::bit_cast<To>(Value);
#else
  return __builtin_bit_cast(To, Value);
#endif
}

}  // namespace cube
