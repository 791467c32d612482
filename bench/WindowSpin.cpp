// The main window on whatever display the toolkit opens (X11, or Wayland, where no outside tool
// can click a window or read its caption), spinning as when "Enable timer" is clicked, with its
// caption read every 0.1 s as a user would read it.
//
//   window_spin [--texture FILE] [--samples N]
//
// Prints "caption median M FPS (N samples, LOW to HIGH)". Exit code 1 when the window cannot be
// made or shown, 2 when no display can be opened.
#include <QTimer>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>
#include <vector>

#include "number/ExtendedReal.h"
#include "support/MainFormDriver.h"

namespace {

// The rate at the start of a caption ("1234.56 FPS", with the locale's separator).
double CaptionRate(std::string caption) {
  std::replace(caption.begin(), caption.end(), ',', '.');
  return std::strtod(caption.c_str(), nullptr);
}

}  // namespace

int main(int argc, char** argv) {
  cube::SetExtendedPrecision();
  std::optional<std::string> texture;
  int samples = 60;
  for (int i = 1; i + 1 < argc; ++i) {
    if (std::strcmp(argv[i], "--texture") == 0)
      texture = argv[++i];
    else if (std::strcmp(argv[i], "--samples") == 0)
      samples = std::max(1, std::atoi(argv[++i]));
  }
  if (!Application->Initialize(argc, argv))
    return kExitNoDisplay;
  if (!cube::ShowMainForm()) {
    std::fprintf(stderr, "window_spin: the window was not shown\n");
    return 1;
  }
  if (texture)
    cube::OpenTexture(*texture);
  cube::RunEventsUntil([] { return false; }, 0.5);

  Form1->CheckBox1->Click();
  cube::RunEventsUntil([] { return false; }, 1);
  std::vector<double> rates;
  QTimer sampler;
  QObject::connect(&sampler, &QTimer::timeout,
                   [&] { rates.push_back(CaptionRate(Form1->Caption())); });
  sampler.start(100);
  cube::RunEventsUntil([&] { return int(rates.size()) >= samples; }, samples * 0.1 + 30);
  sampler.stop();
  Form1->CheckBox1->Click();

  if (rates.empty()) {
    std::fprintf(stderr, "window_spin: no caption could be read\n");
    return 1;
  }
  std::sort(rates.begin(), rates.end());
  const size_t n = rates.size();
  const double median = n % 2 ? rates[n / 2] : (rates[n / 2 - 1] + rates[n / 2]) / 2;
  std::printf("caption median %.0f FPS (%zu samples, %.0f to %.0f)\n", median, n, rates.front(),
              rates.back());
  delete Form1;
  Form1 = nullptr;
  return 0;
}
