// Which of the toolkit's platform plugins the window starts on, decided from the environment and
// the command line before the toolkit starts.
//
// Staying on top and snapping to the screen's edges need window positions, which Wayland does
// not give its clients. So where both an X server (XWayland) and a Wayland compositor are there,
// the window runs through X11; only where Wayland is all there is does it run there natively. A
// choice the user made (QT_QPA_PLATFORM, -platform) always stands.
#pragma once

#include <optional>
#include <string>
#include <vector>

struct TPlatformEnvironment {
  // Each is empty when unset.
  std::string QtPlatform;      // QT_QPA_PLATFORM
  std::string WaylandDisplay;  // WAYLAND_DISPLAY
  std::string Display;         // DISPLAY
  // The command line after the program's name.
  std::vector<std::string> Arguments;
};

struct TPlatformChoice {
  // The plugin to ask the toolkit for; empty when the user chose one, which then stands, or when
  // there is no display at all.
  std::string Plugin;
  // When the window will run on X11: the X display it opens ("" for the default, which then
  // cannot be opened). It is tried first, so that a display that does not answer is reported
  // plainly.
  std::optional<std::string> XDisplay;
  // When the window will run on Wayland: the compositor's display name as WAYLAND_DISPLAY gives
  // it ("" for the toolkit's default), tried first for the same reason.
  std::optional<std::string> WaylandDisplay;
  // Nothing to open: no choice made and neither DISPLAY nor WAYLAND_DISPLAY set.
  bool NoDisplay = false;
};

TPlatformChoice ChoosePlatform(const TPlatformEnvironment& Environment);
