// What the program reads of the user's desktop and of its own install.
#pragma once

#include <string>
#include <vector>

namespace cube {

// The decimal separator of the user's regional settings; "." where they give none.
std::string UserDecimalSeparator();

// The folder the running program's file lies in, as an absolute path in UTF-8.
std::string ProgramFolder();

// The program's command line, argc arguments from its name on, in UTF-8.
std::vector<std::string> CommandLineArguments(int argc, char** argv);

}  // namespace cube
