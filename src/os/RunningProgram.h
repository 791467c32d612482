// What the program knows of itself as the system runs it: where its file lies, its command line,
// and paths as seen from its current folder. All text in UTF-8.
#pragma once

#include <string>
#include <vector>

namespace cube {

// The folder the running program's file lies in, as an absolute path.
std::string ProgramFolder();

// The program's command line, argc arguments from its name on.
std::vector<std::string> CommandLineArguments(int argc, char** argv);

// Path made absolute against the current folder, the way the open dialog reports a choice.
std::string AbsolutePath(const std::string& Path);

}  // namespace cube
