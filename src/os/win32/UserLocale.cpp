/*
 * Gives the user's decimal separator as UTF-8, or "." when the locale cannot be read.
 */
#include "os/UserLocale.h"

#include "os/win32/WideText.h"

#define NOMINMAX 1
#define WIN32_LEAN_AND_MEAN
#include <windows.h>

#include <iterator>

namespace cube {

std::string SystemDecimalSeparator() {
  wchar_t separator[8] = {};
  const int length = GetLocaleInfoEx(LOCALE_NAME_USER_DEFAULT, LOCALE_SDECIMAL, separator,
                                     int(std::size(separator)));
  // The length counts the terminating zero, so 1 means an empty separator.
  const std::string text = length > 1 ? Utf8Text(separator) : std::string();
  return text.empty() ? "." : text;
}

}  // namespace cube
