// Whether a Wayland compositor answers at a display name, asked before the toolkit starts: the
// toolkit itself gives up with an abort when it cannot connect.
#pragma once

#include <string>

// Name as WAYLAND_DISPLAY gives it: a socket's name in XDG_RUNTIME_DIR, or an absolute path;
// "" for the default.
bool WaylandDisplayAnswers(const std::string& Name);

// The display Name stands for: itself, or the default, "wayland-0", for "".
std::string WaylandDisplayName(const std::string& Name);
