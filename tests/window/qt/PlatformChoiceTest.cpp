// Which platform plugin the window starts on, for the environments and command lines it meets.
#include <gtest/gtest.h>

#include "window/qt/PlatformChoice.h"

namespace {

// One row of the table: the environment handed to ChoosePlatform and the choice expected back. An
// empty plugin marks rows where the choice names none because the user's variable or a -platform
// argument already does. For a display, std::nullopt means that kind of server is not used, while
// "" means it is used with no name, as in "-platform xcb without a DISPLAY".
struct Case {
  const char* what;
  TPlatformEnvironment environment;
  std::string plugin;
  std::optional<std::string> xDisplay;
  std::optional<std::string> waylandDisplay;
  bool noDisplay;
};

}  // namespace

TEST(PlatformChoice, TableOfEnvironmentsAndCommandLines) {
  // Rows check precedence. -platform and --platform beat the variable. -display beats DISPLAY and
  // makes xcb the plugin. A trailing -platform with no value falls back to the environment, so
  // ":1" alone picks xcb. With both Wayland and X servers present and nothing chosen, xcb on ":1"
  // wins.
  const Case cases[] = {
      {"X11 only", {"", "", ":0", {}}, "xcb", ":0", std::nullopt, false},
      {"Wayland only: native",
       {"", "wayland-0", "", {}},
       "wayland",
       std::nullopt,
       "wayland-0",
       false},
      {"both: through XWayland", {"", "wayland-0", ":1", {}}, "xcb", ":1", std::nullopt, false},
      {"neither", {"", "", "", {}}, "", std::nullopt, std::nullopt, true},
      {"the user's variable stands",
       {"wayland", "wayland-0", ":1", {}},
       "",
       std::nullopt,
       "wayland-0",
       false},
      {"offscreen as the user chose",
       {"offscreen", "", "", {}},
       "",
       std::nullopt,
       std::nullopt,
       false},
      {"the user's xcb is checked", {"xcb", "wayland-0", ":1", {}}, "", ":1", std::nullopt, false},
      {"xcb with options", {"xcb:nograb", "", ":1", {}}, "", ":1", std::nullopt, false},
      {"a list that tries X11 first", {"xcb;wayland", "", ":1", {}}, "", ":1", std::nullopt, false},
      {"-platform wins",
       {"", "wayland-0", ":1", {"-platform", "wayland"}},
       "",
       std::nullopt,
       "wayland-0",
       false},
      {"--platform too",
       {"", "wayland-0", ":1", {"--platform", "wayland"}},
       "",
       std::nullopt,
       "wayland-0",
       false},
      {"-platform over the variable",
       {"wayland", "wayland-0", ":1", {"-platform", "xcb"}},
       "",
       ":1",
       std::nullopt,
       false},
      {"-platform xcb without a DISPLAY",
       {"", "wayland-0", "", {"-platform", "xcb"}},
       "",
       "",
       std::nullopt,
       false},
      {"-display names the X server",
       {"", "wayland-0", "", {"-display", ":7"}},
       "xcb",
       ":7",
       std::nullopt,
       false},
      {"-display over DISPLAY",
       {"", "", ":1", {"file.bmp", "-display", ":7"}},
       "xcb",
       ":7",
       std::nullopt,
       false},
      {"-platform as the last word has no value",
       {"", "", ":1", {"-platform"}},
       "xcb",
       ":1",
       std::nullopt,
       false},
      {"the user's Wayland at its default name",
       {"wayland", "", ":1", {}},
       "",
       std::nullopt,
       "",
       false},
      {"a list that tries Wayland first",
       {"wayland;xcb", "wl", "", {}},
       "",
       std::nullopt,
       "wl",
       false},
  };
  // SCOPED_TRACE names the row in any failure. All four fields are compared for each row, so a
  // right plugin with a wrong display still fails.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const TPlatformChoice choice = ChoosePlatform(c.environment);
    EXPECT_EQ(choice.Plugin, c.plugin);
    EXPECT_EQ(choice.XDisplay, c.xDisplay);
    EXPECT_EQ(choice.WaylandDisplay, c.waylandDisplay);
    EXPECT_EQ(choice.NoDisplay, c.noDisplay);
  }
}
