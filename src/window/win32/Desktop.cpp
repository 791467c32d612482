#include "window/Desktop.h"

#include "os/win32/WideText.h"

#include <windows.h>

#include <shellapi.h>

namespace cube {

std::string UserDecimalSeparator() {
  wchar_t separator[8] = {};
  const int length = GetLocaleInfoEx(LOCALE_NAME_USER_DEFAULT, LOCALE_SDECIMAL, separator,
                                     int(std::size(separator)));
  const std::string text = length > 1 ? Utf8Text(separator) : std::string();
  return text.empty() ? "." : text;
}

std::string ProgramFolder() {
  std::wstring path(32768, L'\0');
  const DWORD length = GetModuleFileNameW(nullptr, path.data(), DWORD(path.size()));
  path.resize(length);
  const size_t separator = path.find_last_of(L"\\/");
  return Utf8Text(separator == std::wstring::npos ? path : path.substr(0, separator));
}

// The wide command line the system keeps, not argv: that is in the system's narrow code page,
// which cannot hold every name.
std::vector<std::string> CommandLineArguments(int argc, char** argv) {
  int count = 0;
  LPWSTR* wide = CommandLineToArgvW(GetCommandLineW(), &count);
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

}  // namespace cube
