// What the program reads of the user's desktop, and of its own install (os/RunningProgram.h:
// ProgramFolder, CommandLineArguments), which the system tells on every platform alike.
#pragma once

#include <string>

#include "os/RunningProgram.h"

namespace cube {

// The decimal separator of the user's regional settings; "." where they give none.
std::string UserDecimalSeparator();

}  // namespace cube
