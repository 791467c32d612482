/*
 * Converts between UTF-8 and UTF-16 with the system's conversion calls, each in two passes: one to
 * size the result, one to fill it.
 */
#include "os/win32/WideText.h"

#include <windows.h>

namespace cube {

std::wstring WideText(const std::string& Utf8) {
  if (Utf8.empty())
    return {};
  // Invalid input or a failed call gives length 0, and the result is then empty rather than an
  // error.
  const int length = MultiByteToWideChar(CP_UTF8, 0, Utf8.data(), int(Utf8.size()), nullptr, 0);
  std::wstring wide(size_t(length > 0 ? length : 0), L'\0');
  if (length > 0)
    MultiByteToWideChar(CP_UTF8, 0, Utf8.data(), int(Utf8.size()), wide.data(), length);
  return wide;
}

std::string Utf8Text(const std::wstring& Wide) {
  if (Wide.empty())
    return {};
  const int length =
      WideCharToMultiByte(CP_UTF8, 0, Wide.data(), int(Wide.size()), nullptr, 0, nullptr, nullptr);
  std::string utf8(size_t(length > 0 ? length : 0), '\0');
  if (length > 0)
    WideCharToMultiByte(CP_UTF8, 0, Wide.data(), int(Wide.size()), utf8.data(), length, nullptr,
                        nullptr);
  return utf8;
}

}  // namespace cube
