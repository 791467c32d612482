// cube-render: runs the window's own logic without a window system and writes the frame it shows.
//
//   cube-render [--texture FILE] [--x N] [--y N] [--z N] [--w N] [--h N]
//               [--persp] [--no-mesh] [--textured] [--bench N] [--icon SIZE]
//               [OUT.bmp|OUT.png]
//   cube-render --help | --version
//
// The window is created as at start-up, then used as a person would: "Open image" with FILE,
// the X, Y, Z, W and H sliders set in that order (a slider notifies only when it moves), the
// check boxes clicked ("Persp", "Mesh" to clear it, "Textured"), then --bench ticks of the spin
// timer back to back, each frame copied into the window as a window's would be. The frame the
// window received last goes to OUT: a 32-bit top-down BMP holding its bytes as they are, or a PNG.
// With --icon, OUT is a PNG of SIZE x SIZE pixels with the cube alone on a transparent ground: the
// program's icon is made this way.
#include <charconv>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "BmpHeader.h"
#include "FramePicture.h"
#include "app/ProgramIdentity.h"
#include "app/Unit1.h"
#include "number/ExtendedReal.h"
#include "window/Application.h"
#include "window/Desktop.h"
#include "window/headless/Headless.h"

namespace {

constexpr const char* kUsage =
    "usage: cube-render [--texture FILE] [--x N] [--y N] [--z N] [--w N] [--h N]\n"
    "                   [--persp] [--no-mesh] [--textured] [--bench N] [--icon SIZE]\n"
    "                   [OUT.bmp|OUT.png]\n"
    "       cube-render --help | --version\n";

// Icons of the usual theme sizes and some beyond; the frame's cube is about 300 pixels across.
constexpr int kMinIconSize = 16, kMaxIconSize = 1024;

struct Options {
  std::optional<std::string> texture;
  std::optional<int> x, y, z, w, h;
  bool persp = false, noMesh = false, textured = false;
  std::optional<int> bench;
  std::optional<int> icon;
  std::string out;
};

[[noreturn]] void Usage(const std::string& problem) {
  std::fprintf(stderr, "cube-render: %s\n%s", problem.c_str(), kUsage);
  std::exit(2);
}

int ParseInt(std::string_view option, const char* text) {
  int value = 0;
  const std::string_view s(text);
  const auto [end, error] = std::from_chars(s.data(), s.data() + s.size(), value);
  if (error != std::errc() || end != s.data() + s.size())
    Usage(std::string(option) + " needs a whole number, not \"" + text + "\"");
  return value;
}

bool EndsWith(std::string name, const char* suffix) {
  for (char& c : name)
    c = char(std::tolower(static_cast<unsigned char>(c)));
  const size_t n = std::strlen(suffix);
  return name.size() > n && name.compare(name.size() - n, n, suffix) == 0;
}

Options Parse(int argc, char** argv) {
  Options o;
  for (int i = 1; i < argc; ++i) {
    const std::string_view arg = argv[i];
    auto value = [&]() -> const char* {
      if (i + 1 >= argc)
        Usage(std::string(arg) + " needs a value");
      return argv[++i];
    };
    if (arg == "--texture")
      o.texture = value();
    else if (arg == "--x")
      o.x = ParseInt(arg, value());
    else if (arg == "--y")
      o.y = ParseInt(arg, value());
    else if (arg == "--z")
      o.z = ParseInt(arg, value());
    else if (arg == "--w")
      o.w = ParseInt(arg, value());
    else if (arg == "--h")
      o.h = ParseInt(arg, value());
    else if (arg == "--persp")
      o.persp = true;
    else if (arg == "--no-mesh")
      o.noMesh = true;
    else if (arg == "--textured")
      o.textured = true;
    else if (arg == "--bench") {
      o.bench = ParseInt(arg, value());
      if (*o.bench < 1)
        Usage("--bench needs at least one frame");
    } else if (arg == "--icon") {
      if (!cube::MakesIcons())
        Usage("--icon: this build makes no icons (the Linux build makes them)");
      o.icon = ParseInt(arg, value());
      if (*o.icon < kMinIconSize || *o.icon > kMaxIconSize)
        Usage("--icon needs a size from " + std::to_string(kMinIconSize) + " to " +
              std::to_string(kMaxIconSize));
    } else if (arg == "--help" || arg == "-h") {
      std::fputs(kUsage, stdout);
      std::exit(0);
    } else if (arg == "--version") {
      std::printf("cube-render %s\n", cube::kVersion);
      std::exit(0);
    } else if (arg.starts_with("-")) {
      Usage("unknown option " + std::string(arg));
    } else if (!o.out.empty()) {
      Usage("only one output file");
    } else {
      o.out = arg;
      if (!EndsWith(o.out, ".bmp") && !EndsWith(o.out, ".png"))
        Usage("the output must be a .bmp or .png file");
    }
  }
  if (o.icon && (o.out.empty() || !EndsWith(o.out, ".png")))
    Usage("--icon writes a .png file");
  return o;
}

// A 32-bit uncompressed top-down bitmap whose pixel array is the surface's memory as it is.
bool WriteBmp(const std::string& path, const TBmpSpeed& frame) {
  const uint32_t pixels = uint32_t(frame.ImageSize());
  const std::string header = cube::BmpHeader(frame.Width(), -frame.Height(), 32, pixels);
  std::ofstream file(std::filesystem::path(std::u8string(path.begin(), path.end())),
                     std::ios::binary);
  file.write(header.data(), std::streamsize(header.size()));
  file.write(reinterpret_cast<const char*>(frame.Bits()), std::streamsize(pixels));
  return bool(file);
}

// Copies the block the window received last into Frame, a surface of its size.
void CopyLastBlock(const cube::TWindowImage& Window, TBmpSpeed& Frame) {
  const cube::TWindowImage::TBlock& block = Window.LastBlock();
  for (int32_t y = 0; y < block.Height; ++y)
    std::memcpy(Frame.Bits() + size_t(y) * size_t(Frame.RowBytes()),
                Window.Row(block.Y + y) + block.X, size_t(block.Width) * 4);
}

}  // namespace

int main(int argc, char** argv) {
  cube::SetExtendedPrecision();
  // The arguments in UTF-8, whatever the system's own encoding of a command line.
  std::vector<std::string> arguments = cube::CommandLineArguments(argc, argv);
  std::vector<char*> pointers;
  for (std::string& argument : arguments)
    pointers.push_back(argument.data());
  pointers.push_back(nullptr);
  argv = pointers.data();
  const Options options = Parse(argc, argv);

  // The window lives on the headless platform: made, shown and drawn, with no window system.
  std::string failure;
  Application->OnException = [&](const std::string& message) {
    if (failure.empty())
      failure = message;
  };
  Application->Initialize(argc, argv);
  Application->CreateForm(Form1);
  if (Form1 == nullptr) {
    std::fprintf(stderr, "cube-render: %s\n", failure.c_str());
    return 1;
  }
  Form1->Show();

  if (options.texture) {
    TOpenPictureDialog::ExecuteHook = [&](TOpenPictureDialog&) { return options.texture; };
    Form1->Open1->Click();
    TOpenPictureDialog::ExecuteHook = nullptr;
    if (!failure.empty()) {
      std::fprintf(stderr, "cube-render: %s\n", failure.c_str());
      return 1;
    }
  }
  if (options.x)
    Form1->XTrackBar->SetPosition(*options.x);
  if (options.y)
    Form1->YTrackBar->SetPosition(*options.y);
  if (options.z)
    Form1->ZTrackBar->SetPosition(*options.z);
  if (options.w)
    Form1->WTrackBar->SetPosition(*options.w);
  if (options.h)
    Form1->HTrackBar->SetPosition(*options.h);
  if (options.persp)
    Form1->Persp->Click();
  if (options.noMesh)
    Form1->MeshEn->Click();
  if (options.textured)
    Form1->TexEn->Click();

  if (options.bench) {
    // The spin timer's path, its ticks delivered back to back instead of every 40 ms.
    Form1->CheckBox1->Click();
    const auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < *options.bench; ++i)
      cube::DispatchEvent([] { Form1->Timer1Timer(Form1->Timer1); });
    const double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    std::printf("%d frames in %.3f s: %.1f frames/s\n", *options.bench, seconds,
                *options.bench / seconds);
  }
  if (!failure.empty()) {
    std::fprintf(stderr, "cube-render: %s\n", failure.c_str());
    return 1;
  }

  int status = 0;
  if (!options.out.empty()) {
    const cube::TWindowImage& window = cube::headless::NativeOf(*Form1).Image();
    TBmpSpeed frame(window.LastBlock().Width, window.LastBlock().Height);
    CopyLastBlock(window, frame);
    const bool written = options.icon ? cube::WriteIconPng(options.out, frame, *options.icon)
                         : EndsWith(options.out, ".bmp") ? WriteBmp(options.out, frame)
                                                         : cube::WriteFramePng(options.out, frame);
    if (!written) {
      std::fprintf(stderr, "cube-render: cannot write %s\n", options.out.c_str());
      status = 1;
    }
  }
  delete Form1;
  Form1 = nullptr;
  return status;
}
