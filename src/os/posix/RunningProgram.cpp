#include "os/RunningProgram.h"

#include <filesystem>
#include <system_error>

namespace cube {

std::string ProgramFolder() {
  std::error_code error;
  const std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", error);
  if (error)
    return std::filesystem::current_path(error).string();
  return self.parent_path().string();
}

// A POSIX command line is the bytes the program was given, UTF-8 by convention.
std::vector<std::string> CommandLineArguments(int argc, char** argv) {
  return std::vector<std::string>(argv, argv + argc);
}

std::string AbsolutePath(const std::string& Path) {
  std::error_code error;
  const std::filesystem::path absolute = std::filesystem::absolute(Path, error);
  return error ? Path : absolute.string();
}

}  // namespace cube
