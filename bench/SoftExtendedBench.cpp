// The software extended real beside the x87: independent operations over arrays (throughput)
// and a chain of additions each waiting on the last (latency), as a span's texel walk adds.
#include <benchmark/benchmark.h>

#include <cfloat>
#include <cstdint>
#include <vector>

#include "number/SoftExtended.h"

namespace {

// This is the number of elements in each array and of additions in each chain; items processed
// count one per element.
constexpr int kCount = 1024;

// Operands of the renderer's kind: texel integers, quotients of small integers, sines.
template <class Real>
std::vector<Real> Operands(uint32_t seed) {
  std::vector<Real> values;
  uint32_t state = seed;
  const auto next = [&state] {
    // The uint32_t wraps, so this steps modulo 2^32 and returns the top 24 bits.
    state = state * 1664525 + 1013904223;
    return state >> 8;
  };
  for (int i = 0; i < kCount; ++i) {
    const int32_t d = int32_t(next() % 20001) - 10000;
    const int32_t n = int32_t(next() % 1024) + 1;
    // d runs from -10000 to 10000 and n from 1 to 1024, so n is never zero; for example d = -3 and
    // n = 4 give -0.75. Because each seed fixes the sequence, both Real types get the same values.
    values.push_back(Real(d) / Real(n));
  }
  return values;
}

template <class Real, class Operation>
void Throughput(benchmark::State& state, Operation operation) {
  const std::vector<Real> a = Operands<Real>(1), b = Operands<Real>(2);
  std::vector<Real> c(kCount);
  for (auto _ : state) {
    // No operation waits on another, so they can overlap.
    for (int i = 0; i < kCount; ++i)
      c[i] = operation(a[i], b[i]);
    benchmark::DoNotOptimize(c.data());
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations() * kCount);
}

template <class Real>
void AddChain(benchmark::State& state) {
  // 7/13 has no exact binary form, so every addition rounds.
  const Real step = Real(7) / Real(13);
  for (auto _ : state) {
    // The sum restarts each iteration, and each addition waits on the one before it.
    Real sum = 5;
    for (int i = 0; i < kCount; ++i)
      sum = sum + step;
    benchmark::DoNotOptimize(sum);
  }
  state.SetItemsProcessed(state.iterations() * kCount);
}

template <class Real>
void BM_Add(benchmark::State& state) {
  Throughput<Real>(state, [](Real x, Real y) { return x + y; });
}
template <class Real>
void BM_Multiply(benchmark::State& state) {
  Throughput<Real>(state, [](Real x, Real y) { return x * y; });
}
template <class Real>
void BM_Divide(benchmark::State& state) {
  Throughput<Real>(state, [](Real x, Real y) { return x / y; });
}
template <class Real>
void BM_AddChain(benchmark::State& state) {
  AddChain<Real>(state);
}

}  // namespace

BENCHMARK(BM_Add<cube::SoftExtended>);
BENCHMARK(BM_Multiply<cube::SoftExtended>);
BENCHMARK(BM_Divide<cube::SoftExtended>);
BENCHMARK(BM_AddChain<cube::SoftExtended>);
#if defined(__x86_64__) && LDBL_MANT_DIG == 64
// The long double set runs only where long double is the x87's 64-bit-mantissa format.
BENCHMARK(BM_Add<long double>);
BENCHMARK(BM_Multiply<long double>);
BENCHMARK(BM_Divide<long double>);
BENCHMARK(BM_AddChain<long double>);
#endif
