/*
 * Picks the toolkit's platform plugin and the display to check first, from QT_QPA_PLATFORM,
 * DISPLAY, WAYLAND_DISPLAY and the -platform and -display options. When the user names a plugin,
 * Plugin stays empty and only that plugin's display is filled in. Otherwise X11 is chosen whenever
 * an X display is known.
 */
#include "window/qt/PlatformChoice.h"

namespace {

// The value of a toolkit option ("-name value", also written "--name value"), if given.
std::optional<std::string> OptionValue(const std::vector<std::string>& arguments,
                                       const std::string& name) {
  std::optional<std::string> value;
  // Stopping at i + 1 skips a last option that has no value; a later occurrence overrides an
  // earlier one, and ++i keeps the value from being read as an option.
  for (size_t i = 0; i + 1 < arguments.size(); ++i) {
    if (arguments[i] == "-" + name || arguments[i] == "--" + name)
      value = arguments[++i];
  }
  return value;
}

// The plugin a list such as "xcb", "xcb:options" or "wayland;xcb" tries first.
std::string FirstPlugin(const std::string& plugins) {
  // With no separator, npos keeps the whole list; "wayland;xcb" gives "wayland".
  return plugins.substr(0, plugins.find_first_of(":;"));
}

}  // namespace

TPlatformChoice ChoosePlatform(const TPlatformEnvironment& Environment) {
  TPlatformChoice choice;
  const std::optional<std::string> displayOption = OptionValue(Environment.Arguments, "display");
  // A -display option wins over DISPLAY, even when its value is empty.
  const std::string xDisplay = displayOption.value_or(Environment.Display);

  std::optional<std::string> chosen = OptionValue(Environment.Arguments, "platform");
  // -platform wins over QT_QPA_PLATFORM, and an empty variable counts as unset.
  if (!chosen && !Environment.QtPlatform.empty())
    chosen = Environment.QtPlatform;
  if (chosen) {
    const std::string first = FirstPlugin(*chosen);
    if (first == "xcb")
      choice.XDisplay = xDisplay;
    else if (first == "wayland")
      choice.WaylandDisplay = Environment.WaylandDisplay;
    return choice;
  }
  if (!xDisplay.empty()) {
    choice.Plugin = "xcb";
    choice.XDisplay = xDisplay;
  } else if (!Environment.WaylandDisplay.empty()) {
    choice.Plugin = "wayland";
    choice.WaylandDisplay = Environment.WaylandDisplay;
  } else {
    choice.NoDisplay = true;
  }
  return choice;
}
