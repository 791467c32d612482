// Where the sample textures are, for the dialog to start in.
#pragma once

#include <string>

namespace cube {

// The folder of sample textures for the program in ProgramFolder: the data folder of an
// installed program (found from the program's own folder, so any install prefix works), or the
// build's copy "textures" beside a program run from its build tree. Empty when there is
// neither.
std::string SampleTextureFolder(const std::string& ProgramFolder);

}  // namespace cube
