/*
 * Reads two values from Windows for the portable code: the user's decimal separator and the
 * running executable's folder, both as UTF-8.
 */
#include "platform/window/Desktop.h"

#include "platform/win32/WideText.h"

#include <windows.h>

namespace cube {

std::string UserDecimalSeparator() {
  wchar_t separator[8] = {};
  const int length =
      GetLocaleInfoEx(LOCALE_NAME_USER_DEFAULT, LOCALE_SDECIMAL, separator, int(std::size(separator)));
  // The length counts the terminating null, so 0 (failure) or 1 yields no text and "." is used.
  const std::string text = length > 1 ? Utf8Text(separator) : std::string();
  return text.empty() ? "." : text;
}

std::string ProgramFolder() {
  std::wstring path(32768, L'\0');
  const DWORD length = GetModuleFileNameW(nullptr, path.data(), DWORD(path.size()));
  // The returned length excludes the null, so this drops the buffer's unused tail.
  path.resize(length);
  // Either slash separates; a path with none is returned whole.
  const size_t separator = path.find_last_of(L"\\/");
  return Utf8Text(separator == std::wstring::npos ? path : path.substr(0, separator));
}

}  // namespace cube
