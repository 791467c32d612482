// 128-bit products and shifts of unsigned integers. Where the processor multiplies 64 x 64 bits
// into 128, the compiler does so in one instruction, and shifts a 128-bit value inline.
// WebAssembly has neither: its compiler calls helpers for both (a general 128 x 128-bit product,
// a shift by any count; calls whose results pass through memory), which cost more than the work.
// There these are formed inline from 64-bit operations, the same bits.
#pragma once

#include <cstdint>

namespace cube {

namespace detail {

// The forms from 64-bit halves. Exact for every input they take; used where the compiler has no
// inline form, and tested everywhere against the built-in operators.
struct TWideHalves {
  uint64_t High, Low;
  constexpr unsigned __int128 Value() const {
    return static_cast<unsigned __int128>(High) << 64 | Low;
  }
};

// The four partial products of the 32-bit halves, the middle ones with the carry out of the low
// word (their sum stays below 3 * 2^32).
constexpr TWideHalves ProductByHalves(uint64_t X, uint64_t Y) {
  const uint64_t x0 = uint32_t(X), x1 = X >> 32, y0 = uint32_t(Y), y1 = Y >> 32;
  const uint64_t p00 = x0 * y0, p01 = x0 * y1, p10 = x1 * y0, p11 = x1 * y1;
  const uint64_t middle = (p00 >> 32) + uint32_t(p01) + uint32_t(p10);
  return {p11 + (p01 >> 32) + (p10 >> 32) + (middle >> 32), (middle << 32) | uint32_t(p00)};
}

// Value * Factor modulo 2^128.
constexpr TWideHalves TimesByHalves(unsigned __int128 Value, uint64_t Factor) {
  const TWideHalves low = ProductByHalves(uint64_t(Value), Factor);
  return {low.High + uint64_t(Value >> 64) * Factor, low.Low};
}

// V << S and V >> S for 0 <= S < 128; the bits that cross halves are shifted in two steps, so
// that no 64-bit shift is by 64.
constexpr TWideHalves ShiftedLeftByHalves(unsigned __int128 V, int S) {
  const uint64_t low = uint64_t(V), high = uint64_t(V >> 64);
  if (S >= 64)
    return {low << (S - 64), 0};
  return {(high << S) | ((low >> 1) >> (63 - S)), low << S};
}
constexpr TWideHalves ShiftedRightByHalves(unsigned __int128 V, int S) {
  const uint64_t low = uint64_t(V), high = uint64_t(V >> 64);
  if (S >= 64)
    return {0, high >> (S - 64)};
  return {high >> S, (low >> S) | ((high << 1) << (63 - S))};
}

}  // namespace detail

// X * Y in 128 bits.
constexpr unsigned __int128 WideProduct(uint64_t X, uint64_t Y) {
#if defined(__wasm__)
  return detail::ProductByHalves(X, Y).Value();
#else
  return static_cast<unsigned __int128>(X) * Y;
#endif
}

// The high 64 bits of X * Y.
constexpr uint64_t HighProduct(uint64_t X, uint64_t Y) {
#if defined(__wasm__)
  return detail::ProductByHalves(X, Y).High;
#else
  return static_cast<uint64_t>((static_cast<unsigned __int128>(X) * Y) >> 64);
#endif
}

// Value * Factor in 128 bits, wrapping as the built-in product does (so a negative Value taken
// as its two's complement gives the negative product wherever it fits).
constexpr unsigned __int128 WideTimes(unsigned __int128 Value, uint64_t Factor) {
#if defined(__wasm__)
  return detail::TimesByHalves(Value, Factor).Value();
#else
  return Value * Factor;
#endif
}

// V << S and V >> S, for 0 <= S < 128.
constexpr unsigned __int128 ShiftedLeft(unsigned __int128 V, int S) {
#if defined(__wasm__)
  return detail::ShiftedLeftByHalves(V, S).Value();
#else
  return V << S;
#endif
}
constexpr unsigned __int128 ShiftedRight(unsigned __int128 V, int S) {
#if defined(__wasm__)
  return detail::ShiftedRightByHalves(V, S).Value();
#else
  return V >> S;
#endif
}

}  // namespace cube
