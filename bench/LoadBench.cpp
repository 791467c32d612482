// Loading photo-sized 24-bit bitmaps: TBitmap::LoadFromFile beside the toolkit's own reader (a
// QImage read from the same file and converted to 32-bit words, as a program of the toolkit
// would), and beside the floor of any load: a memcpy of the file's size between buffers already
// in memory. The files are written into a temporary folder first, so they are in the page cache.
#include <benchmark/benchmark.h>
#include <time.h>
#include <unistd.h>

#include <QImage>
#include <QImageReader>
#include <QString>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <map>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "bitmap/Bitmap.h"
#include "core/SampledTexture.h"
#include "support/BmpWriter.h"

using namespace cube;

namespace {

// The photos, each written on first use and removed when the program ends.
class Photos {
 public:
  Photos() {
    char folder[] = "/tmp/cube_load_bench.XXXXXX";
    if (::mkdtemp(folder) == nullptr)
      throw std::runtime_error("cannot make a temporary folder");
    FFolder = folder;
  }
  ~Photos() {
    for (const auto& [size, path] : FPaths)
      std::remove(path.c_str());
    ::rmdir(FFolder.c_str());
  }

  const std::string& Path(int32_t width, int32_t height) {
    std::string& path = FPaths[{width, height}];
    if (path.empty()) {
      BmpSpec spec;
      spec.width = width;
      spec.height = height;
      const std::vector<uint8_t> bytes = WriteBmp(spec);
      path = FFolder + "/" + std::to_string(width) + "x" + std::to_string(height) + ".bmp";
      std::ofstream(path, std::ios::binary)
          .write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    }
    return path;
  }

  static Photos& Instance() {
    static Photos photos;
    return photos;
  }

 private:
  std::string FFolder;
  std::map<std::pair<int32_t, int32_t>, std::string> FPaths;
};

size_t FileSize(const std::string& path) {
  return size_t(std::ifstream(path, std::ios::binary | std::ios::ate).tellg());
}

void LoadOurs(const std::string& path) {
  TBitmap image;
  image.LoadFromFile(path);
  benchmark::DoNotOptimize(image.ScanLine(0));
}

// What the renderer needs before a frame: the image and its word copy.
void LoadOursWithWordCopy(const std::string& path) {
  TBitmap image;
  image.LoadFromFile(path);
  const TSampledTexture texture(image.TextureImage());
  benchmark::DoNotOptimize(texture.Words());
}

void LoadToolkit(const std::string& path) {
  // The toolkit refuses images of more than 128 MB unless told otherwise, as a program that
  // opens photos must.
  QImageReader::setAllocationLimit(1024);
  QImage image(QString::fromStdString(path));
  image = image.convertToFormat(QImage::Format_RGB32);
  if (image.isNull())
    throw std::runtime_error("the toolkit did not read " + path);
  benchmark::DoNotOptimize(image.constBits());
}

// The same bytes moved once from memory to memory, both buffers already touched.
class Floor {
 public:
  explicit Floor(size_t bytes) : FFrom(bytes, 1), FTo(bytes, 2) {}
  void Copy() {
    std::memcpy(FTo.data(), FFrom.data(), FFrom.size());
    benchmark::ClobberMemory();
  }

 private:
  std::vector<uint8_t> FFrom, FTo;
};

double ThreadSeconds() {
  timespec t{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return double(t.tv_sec) + double(t.tv_nsec) * 1e-9;
}

template <class F>
double Timed(F work) {
  const double t0 = ThreadSeconds();
  work();
  return ThreadSeconds() - t0;
}

const std::string& PathOf(const benchmark::State& state) {
  return Photos::Instance().Path(int32_t(state.range(0)), int32_t(state.range(1)));
}

// Each after a second of loads untimed, so that the first ones, which meet the freshly written
// file and memory the program has not had yet, are not taken for the others.
void Sizes(benchmark::internal::Benchmark* b) {
  b->Args({4096, 4096})
      ->Args({8000, 6000})
      ->Unit(benchmark::kMillisecond)
      ->UseRealTime()
      ->MinWarmUpTime(1);
}

// The middle value: a load that meets memory the kernel has not handed out for a while takes
// several times as long (on a virtual machine the host may have to supply it first), and such a
// load should not move the figure.
double Median(std::vector<double> values) {
  std::nth_element(values.begin(), values.begin() + values.size() / 2, values.end());
  return values[values.size() / 2];
}

}  // namespace

// Loads of the file of the state's size, the bytes of the file counted as processed.
template <void (*Load)(const std::string&)>
static void BM_Load(benchmark::State& state) {
  const std::string& path = PathOf(state);
  for (auto _ : state)
    Load(path);
  state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(FileSize(path)));
}
BENCHMARK(BM_Load<LoadOurs>)->Apply(Sizes);
BENCHMARK(BM_Load<LoadOursWithWordCopy>)->Apply(Sizes);
BENCHMARK(BM_Load<LoadToolkit>)->Apply(Sizes);

static void BM_LoadFloorMemcpy(benchmark::State& state) {
  const std::string& path = PathOf(state);
  Floor floor(FileSize(path));
  for (auto _ : state)
    floor.Copy();
  state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(FileSize(path)));
}
BENCHMARK(BM_LoadFloorMemcpy)->Apply(Sizes);

// The three loads and the floor turn about, in processor time (which counts the kernel's work
// for the thread: reading the file, filling fresh pages), so that the ratios compare them under
// the same conditions however the shared machine's speed drifts. The counters, medians of the
// iterations, are what to read.
static void BM_LoadTurnAbout(benchmark::State& state) {
  const std::string& path = PathOf(state);
  Floor floor(FileSize(path));
  std::vector<double> ours, oursWithCopy, toolkit, memcpyFloor;
  for (auto _ : state) {
    ours.push_back(Timed([&] { LoadOurs(path); }));
    oursWithCopy.push_back(Timed([&] { LoadOursWithWordCopy(path); }));
    toolkit.push_back(Timed([&] { LoadToolkit(path); }));
    memcpyFloor.push_back(Timed([&] { floor.Copy(); }));
  }
  const double o = Median(ours), oc = Median(oursWithCopy), t = Median(toolkit),
               m = Median(memcpyFloor);
  state.counters["ours_ms"] = o * 1e3;
  state.counters["ours_copy_ms"] = oc * 1e3;
  state.counters["toolkit_ms"] = t * 1e3;
  state.counters["memcpy_ms"] = m * 1e3;
  state.counters["toolkit_per_ours"] = t / o;
  state.counters["toolkit_per_ours_copy"] = t / oc;
  state.counters["ours_per_memcpy"] = o / m;
}
BENCHMARK(BM_LoadTurnAbout)->Apply(Sizes)->MinTime(6);
