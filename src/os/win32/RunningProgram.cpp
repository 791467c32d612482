/*
 * Finds the program's folder from its module file name, takes arguments from the system's wide
 * command line (falling back to argv), and makes paths absolute with GetFullPathNameW, turning
 * every wide result into UTF-8.
 */
#include "os/RunningProgram.h"

#include "os/win32/WideText.h"

#define NOMINMAX 1
#define WIN32_LEAN_AND_MEAN
#include <windows.h>

#include <shellapi.h>

namespace cube {

std::string ProgramFolder() {
  std::wstring path(32768, L'\0');
  const DWORD length = GetModuleFileNameW(nullptr, path.data(), DWORD(path.size()));
  // GetModuleFileNameW returns the units it copied, so this trims the unused zeros.
  path.resize(length);
  const size_t separator = path.find_last_of(L"\\/");
  return Utf8Text(separator == std::wstring::npos ? path : path.substr(0, separator));
}

// The wide command line the system keeps, not argv: that is in the system's narrow code page,
// which cannot hold every name.
std::vector<std::string> CommandLineArguments(int argc, char** argv) {
  int count = 0;
  LPWSTR* wide = CommandLineToArgvW(GetCommandLineW(), &count);
  // When the system's split of the command line disagrees with argc, the narrow argv is used as it
  // is.
  if (wide == nullptr || count != argc) {
    if (wide != nullptr)
      LocalFree(wide);
    return std::vector<std::string>(argv, argv + argc);
  }
  std::vector<std::string> arguments;
  for (int i = 0; i < count; ++i)
    arguments.push_back(Utf8Text(wide[i]));
  LocalFree(wide);
  return arguments;
}

std::string AbsolutePath(const std::string& Path) {
  const std::wstring wide = WideText(Path);
  const DWORD length = GetFullPathNameW(wide.c_str(), 0, nullptr, nullptr);
  if (length == 0)
    return Path;
  std::wstring full(length, L'\0');
  const DWORD written = GetFullPathNameW(wide.c_str(), length, full.data(), nullptr);
  // The sizing call counts the terminating null and the second call does not, so this drops it.
  full.resize(written);
  return Utf8Text(full);
}

}  // namespace cube
