/*
 * Turns Windows error codes into one-line UTF-8 text, and paths into absolute forms the wide calls
 * take at any length; FullPathName's result is what AnyLengthPath expects.
 */
#include "os/win32/SystemText.h"

#define NOMINMAX 1
#define WIN32_LEAN_AND_MEAN
#include <windows.h>

#include <algorithm>
#include <cwctype>

namespace cube {

std::string SystemErrorText(unsigned long Error) {
  wchar_t* text = nullptr;
  const DWORD length = ::FormatMessageW(
      FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
      nullptr, Error, 0, reinterpret_cast<wchar_t*>(&text), 0, nullptr);
  // FormatMessageW allocates the buffer itself; if it fails, text stays null and length is 0,
  // which leads to the numeric fallback below.
  std::wstring wide(text != nullptr ? text : L"", length);
  ::LocalFree(text);
  // Trailing spaces, line breaks and full stops are dropped, so "Access is denied.\r\n" becomes
  // "Access is denied".
  while (!wide.empty() && (std::iswspace(wide.back()) || wide.back() == L'.'))
    wide.pop_back();
  if (wide.empty())
    return "Error " + std::to_string(Error);
  const int bytes = ::WideCharToMultiByte(CP_UTF8, 0, wide.data(), static_cast<int>(wide.size()),
                                          nullptr, 0, nullptr, nullptr);
  std::string reason(static_cast<size_t>(std::max(bytes, 0)), '\0');
  ::WideCharToMultiByte(CP_UTF8, 0, wide.data(), static_cast<int>(wide.size()), reason.data(),
                        bytes, nullptr, nullptr);
  return reason;
}

std::wstring FullPathName(const std::wstring& Path) {
  std::wstring full(MAX_PATH, L'\0');
  for (;;) {
    const DWORD length =
        ::GetFullPathNameW(Path.c_str(), static_cast<DWORD>(full.size()), full.data(), nullptr);
    if (length == 0)
      return {};
    // On success the returned length leaves out the terminating zero, so it is below the buffer
    // size; otherwise it is the size needed.
    if (length < full.size()) {
      full.resize(length);
      return full;
    }
    full.resize(length);  // the length asked for includes the terminating zero
  }
}

std::wstring AnyLengthPath(const std::wstring& FullPath) {
  if (FullPath.size() < MAX_PATH || FullPath.starts_with(L"\\\\?\\"))
    return FullPath;
  if (FullPath.starts_with(L"\\\\"))
    return L"\\\\?\\UNC\\" + FullPath.substr(2);
  return L"\\\\?\\" + FullPath;
}

}  // namespace cube
