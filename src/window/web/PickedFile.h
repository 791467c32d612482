// The file the user chose in the page's file chooser, as a file of the worker's own file system
// that the program opens and reads like any other: the page hands over an address of the file's
// contents, and the file is read from there only as far as the program reads it.
#pragma once

#include <string>

namespace cube::web {

// Makes the file at Address (a blob address of the page's own origin) the file Name in the folder
// of chosen files, in place of the one chosen before, and returns its path. When the address
// cannot be read, the folder holds nothing: the path then names no file, and opening it fails as
// opening a file that went away does.
std::string TakePickedFile(const std::string& Address, const std::string& Name);

// The folder chosen files appear in.
inline constexpr const char* kPickedFolder = "/picked";

}  // namespace cube::web
