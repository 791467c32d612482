// The file the user chose in the page's file chooser, as a file of the worker's own file system
// that the program opens and reads like any other: the page hands over an address of the file's
// contents, and the file is read from there only as far as the program reads it.
#pragma once

#include <optional>
#include <string>

namespace cube::web {

// Makes the file at Address (a blob address of the page's own origin) the file Name in the folder
// of chosen files, in place of the one chosen before; returns its path, or nothing when the
// address could not be read.
std::optional<std::string> TakePickedFile(const std::string& Address, const std::string& Name);

// The folder chosen files appear in.
inline constexpr const char* kPickedFolder = "/picked";

}  // namespace cube::web
