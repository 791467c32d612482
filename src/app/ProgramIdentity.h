// What the program is called where it is installed, and its version.
#pragma once

namespace cube {

// The version the build was made for.
inline constexpr const char* kVersion = CUBE_VERSION;
// The program's id on the desktop: the name of its desktop entry (without ".desktop") and of
// its icon in the icon theme. Desktops match the window to the entry by it.
inline constexpr const char* kAppId = CUBE_APP_ID;

}  // namespace cube
