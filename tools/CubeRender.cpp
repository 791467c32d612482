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
// program's icon is made this way. OUT is written whole or not at all: a failed write leaves what
// was there before.
#include <charconv>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <new>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "FramePicture.h"
#include "app/ProgramIdentity.h"
#include "app/Unit1.h"
#include "number/ExtendedReal.h"
#include "os/WholeFile.h"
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

// Writes the frame to Out as its name asks; the message of a failure, empty on success.
std::string WriteFrame(const Options& options, const TBmpSpeed& frame) {
  const std::string& out = options.out;
  try {
    cube::WriteWholeFile(out, options.icon            ? cube::IconPng(frame, *options.icon)
                              : EndsWith(out, ".bmp") ? cube::FrameBmp(frame)
                                                      : cube::FramePng(frame));
    return {};
  } catch (const cube::EWriteError& e) {
    return e.what();
  } catch (const std::bad_alloc&) {
    return "cannot write " + out + ": out of memory";
  } catch (const std::exception& e) {
    return "cannot write " + out + ": " + e.what();
  }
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
    const std::string failed = WriteFrame(options, frame);
    if (!failed.empty()) {
      std::fprintf(stderr, "cube-render: %s\n", failed.c_str());
      status = 1;
    }
  }
  delete Form1;
  Form1 = nullptr;
  return status;
}
