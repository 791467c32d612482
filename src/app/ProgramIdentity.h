// What the program is called where it is installed, its version, and the icon compiled into it.
#pragma once

#include <string>
#include <vector>

namespace cube {

// The version the build was made for.
inline constexpr const char* kVersion = CUBE_VERSION;
// The program's id on the desktop: the name of its desktop entry (without ".desktop") and of
// its icon in the icon theme. Desktops match the window to the entry by it.
inline constexpr const char* kAppId = CUBE_APP_ID;

// The image files of the icon compiled into the program, one for each size it was rendered at;
// none in a binary that was not given the icon.
std::vector<std::string> ProgramIconFiles();

}  // namespace cube
