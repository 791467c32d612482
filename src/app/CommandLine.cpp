/*
 * Answers the program's own information options before the toolkit sees the arguments, printing
 * the version or the usage text on standard output.
 */
#include "app/CommandLine.h"

#include <cstdio>
#include <string_view>

#include "app/ProgramIdentity.h"

namespace cube {

namespace {

constexpr const char* kUsage =
    "usage: cube [TOOLKIT OPTIONS]\n"
    "       cube --help | --version\n"
    "\n"
    "Spins a cube drawn pixel by pixel in software. The toolkit's options choose the display,\n"
    "for example -platform xcb, -platform wayland or -display :1.\n"
    "Exit code 2: no display could be opened.\n";

}  // namespace

std::optional<int> AnswerInformationOptions(int argc, char** argv) {
  // Whichever of --version or --help comes first decides the answer; every other argument is
  // passed over.
  for (int i = 1; i < argc; ++i) {
    const std::string_view arg = argv[i];
    if (arg == "--version") {
      std::printf("cube %s\n", kVersion);
      return 0;
    }
    if (arg == "--help") {
      std::fputs(kUsage, stdout);
      return 0;
    }
  }
  return std::nullopt;
}

}  // namespace cube
