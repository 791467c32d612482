#include "app/SampleTextureFolder.h"

#include <filesystem>
#include <system_error>

namespace cube {

std::string SampleTextureFolder(const std::string& ProgramFolder) {
  namespace fs = std::filesystem;
  // Paths are UTF-8 on every system; Windows' narrow strings would be its code page instead.
  const fs::path folder(std::u8string(ProgramFolder.begin(), ProgramFolder.end()));
  // CUBE_INSTALLED_TEXTURES: the textures' install folder relative to the programs' one.
  for (const fs::path& candidate : {folder / CUBE_INSTALLED_TEXTURES, folder / "textures"}) {
    std::error_code error;
    if (fs::is_directory(candidate, error)) {
      const std::u8string found = candidate.lexically_normal().u8string();
      return std::string(found.begin(), found.end());
    }
  }
  return {};
}

}  // namespace cube
