#include "app/SampleTextureFolder.h"

#include <filesystem>
#include <system_error>

namespace cube {

std::string SampleTextureFolder(const std::string& ProgramFolder) {
  namespace fs = std::filesystem;
  // CUBE_INSTALLED_TEXTURES: the textures' install folder relative to the programs' one.
  for (const fs::path& candidate :
       {fs::path(ProgramFolder) / CUBE_INSTALLED_TEXTURES, fs::path(ProgramFolder) / "textures"}) {
    std::error_code error;
    if (fs::is_directory(candidate, error))
      return candidate.lexically_normal().string();
  }
  return {};
}

}  // namespace cube
