// The main window on whatever display the toolkit opens, driven from inside where no outside tool
// can click (Wayland): optionally a texture opened and "Textured" checked, then spinning as when
// "Enable timer" is clicked, for a given number of ticks. It then stops, draws one more frame,
// prints its pose as cube-render options on one line and keeps the window on screen until killed,
// so that a screenshot can be compared with cube-render's frame of that pose.
//
//   spin_and_hold [--texture FILE] [--ticks N]
//
// Exit code 1 when the window cannot be made or shown, 2 when no display can be opened.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>

#include "number/ExtendedReal.h"
#include "support/MainFormDriver.h"

int main(int argc, char** argv) {
  cube::SetExtendedPrecision();
  std::optional<std::string> texture;
  int ticks = 25;
  for (int i = 1; i + 1 < argc; ++i) {
    if (std::strcmp(argv[i], "--texture") == 0)
      texture = argv[++i];
    else if (std::strcmp(argv[i], "--ticks") == 0)
      ticks = std::atoi(argv[++i]);
  }
  if (!Application->Initialize(argc, argv))
    return kExitNoDisplay;
  if (!cube::ShowMainForm()) {
    std::fprintf(stderr, "spin_and_hold: the window was not shown\n");
    return 1;
  }
  if (texture)
    cube::OpenTexture(*texture);
  // Each tick turns the X slider one step; the others follow it.
  const int start = Form1->XTrackBar->Position();
  const int max = Form1->XTrackBar->Max();
  const int target = (start + ticks) % (max + 1);
  Form1->CheckBox1->Click();
  cube::RunEventsUntil([&] { return Form1->XTrackBar->Position() == target; }, ticks * 0.04 + 20,
                       10);
  Form1->CheckBox1->Click();
  // A tick draws before it moves the Y and Z sliders: one more frame shows the pose printed.
  Form1->RenderScene();
  const int x = Form1->XTrackBar->Position();
  std::printf("--x %d --y %d --z %d%s\n", x, Form1->YTrackBar->Position(),
              Form1->ZTrackBar->Position(), texture ? " --textured" : "");
  std::fflush(stdout);
  cube::RunEventsUntil([] { return false; }, 3600);
  return 0;
}
