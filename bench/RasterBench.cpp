// The clear of a frame against a plain memset of the same bytes, and lines of every case.
#include <benchmark/benchmark.h>

#include <cstring>
#include <vector>

#include "core/BmpSpeed.h"

static void BM_ClearRectangle400(benchmark::State& state) {
  TBmpSpeed s(400, 400);
  s.FPenColor = 0xC0C0;
  for (auto _ : state) {
    s.Rectangle(0, 0, 400, 400);
    benchmark::DoNotOptimize(s.Bits());
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(state.iterations() * 640000);
}
BENCHMARK(BM_ClearRectangle400);

static void BM_Memset640000(benchmark::State& state) {
  std::vector<uint8_t> bytes(640000);
  for (auto _ : state) {
    std::memset(bytes.data(), 0, bytes.size());
    benchmark::DoNotOptimize(bytes.data());
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(state.iterations() * 640000);
}
BENCHMARK(BM_Memset640000);

// Each case of the line: short and long, every direction of the slices.
static void BM_Line(benchmark::State& state, int32_t x1, int32_t y1, int32_t x2, int32_t y2) {
  TBmpSpeed s(400, 400);
  s.FPenColor = 0xC0C0;
  for (auto _ : state) {
    s.Line(x1, y1, x2, y2);
    benchmark::ClobberMemory();
  }
}
BENCHMARK_CAPTURE(BM_Line, horizontal_long, 0, 200, 399, 200);
BENCHMARK_CAPTURE(BM_Line, vertical_long, 200, 0, 200, 399);
BENCHMARK_CAPTURE(BM_Line, diagonal_long, 0, 0, 399, 399);
BENCHMARK_CAPTURE(BM_Line, x_major_long, 0, 10, 399, 300);
BENCHMARK_CAPTURE(BM_Line, x_major_leftward_long, 399, 10, 0, 300);
BENCHMARK_CAPTURE(BM_Line, x_major_shallow_long, 0, 100, 399, 107);
BENCHMARK_CAPTURE(BM_Line, y_major_long, 10, 0, 300, 399);
BENCHMARK_CAPTURE(BM_Line, x_major_short, 100, 100, 107, 102);
BENCHMARK_CAPTURE(BM_Line, y_major_short, 100, 100, 102, 107);
BENCHMARK_CAPTURE(BM_Line, single_point, 100, 100, 100, 100);

// A cube outline: twelve triangles' polylines as a frame draws them.
static void BM_PolylineTriangle(benchmark::State& state) {
  TBmpSpeed s(400, 400);
  s.FPenColor = 0xC0C0;
  const cube::TPoint2 points[4] = {{309, 116}, {171, 76}, {91, 145}, {309, 116}};
  for (auto _ : state) {
    s.Polyline(points, 3);
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_PolylineTriangle);
