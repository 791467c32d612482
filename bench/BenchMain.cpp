// The entry point of the benchmarks: the renderer's number mode first, as every program's.
#include <benchmark/benchmark.h>

#include "number/ExtendedReal.h"

int main(int argc, char** argv) {
  cube::SetExtendedPrecision();
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv))
    return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
