// The program's own command-line options. Every other argument is the toolkit's (-platform,
// -display, ...).
#pragma once

#include <optional>

namespace cube {

// Answers --version and --help on standard output and returns the exit code; returns nothing
// when neither was asked for, and the program starts.
std::optional<int> AnswerInformationOptions(int argc, char** argv);

}  // namespace cube
