// A regular file on Windows: a UTF-8 name, wide calls that take long paths, positional reads.
#include "os/RegularFile.h"

#define NOMINMAX 1
#define WIN32_LEAN_AND_MEAN
#include <windows.h>

#include <algorithm>
#include <cwctype>
#include <string>

#include "os/FileOpenError.h"
#include "os/win32/SystemText.h"

namespace cube {

namespace {

[[noreturn]] void CannotOpen(const std::string& name, const std::string& reason) {
  throw EFOpenError("Cannot open file \"" + name + "\". " + reason);
}

[[noreturn]] void CannotOpen(const std::string& name, DWORD error) {
  CannotOpen(name, SystemErrorText(error));
}

// The same words as the POSIX build's, for the same refusals.
constexpr const char* kIsADirectory = "Is a directory";
constexpr const char* kNotARegularFile = "Not a regular file";

bool StartsWith(const std::wstring& text, const wchar_t* prefix) {
  return text.compare(0, std::wcslen(prefix), prefix) == 0;
}

bool IsDriveLetterPath(const std::wstring& path, size_t at) {
  return path.size() >= at + 3 && std::iswalpha(path[at]) && path[at + 1] == L':' &&
         (path[at + 2] == L'\\' || path[at + 2] == L'/');
}

// The share of a UNC path \\server\share\..., lower-cased.
std::wstring UncShare(const std::wstring& path, size_t at) {
  const size_t server = path.find(L'\\', at);
  if (server == std::wstring::npos)
    return {};
  const size_t end = path.find(L'\\', server + 1);
  std::wstring share = path.substr(server + 1, end == std::wstring::npos ? end : end - server - 1);
  for (wchar_t& c : share)
    c = static_cast<wchar_t>(std::towlower(c));
  return share;
}

// The wide, absolute form of a UTF-8 name that the wide calls take at any length; the error
// box's reason when there is none. Only files on drives and network shares qualify: the device
// namespace (NUL, CON, COM1 and the rest, which the system turns into \\.\NUL and so on, and
// \\.\pipe\...) and remote pipes (\\server\pipe\...) are refused here, before anything is opened.
std::wstring FilePath(const std::string& name) {
  if (name.empty() || name.find('\0') != std::string::npos)
    CannotOpen(name, ERROR_INVALID_NAME);
  const int units = ::MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, name.data(),
                                          static_cast<int>(name.size()), nullptr, 0);
  if (units <= 0)
    CannotOpen(name, ::GetLastError());
  std::wstring wide(static_cast<size_t>(units), L'\0');
  ::MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, name.data(), static_cast<int>(name.size()),
                        wide.data(), units);

  // Absolute, with its . and .. resolved and / turned into \: a \\?\ path is taken as it is.
  const std::wstring full = FullPathName(wide);
  if (full.empty())
    CannotOpen(name, ::GetLastError());

  if (StartsWith(full, L"\\\\?\\")) {
    if (IsDriveLetterPath(full, 4))
      return full;
    if (StartsWith(full, L"\\\\?\\UNC\\") && UncShare(full, 8) != L"pipe")
      return full;
    CannotOpen(name, kNotARegularFile);
  }
  if (IsDriveLetterPath(full, 0) ||
      (StartsWith(full, L"\\\\") && !StartsWith(full, L"\\\\.\\") && UncShare(full, 2) != L"pipe"))
    return AnyLengthPath(full);
  CannotOpen(name, kNotARegularFile);
}

}  // namespace

TRegularFile::TRegularFile(const std::string& Name) : FName(Name) {
  const std::wstring path = FilePath(Name);
  // Others may go on reading, writing, renaming or deleting it: the file is read once and let
  // go. One that another program holds without sharing fails at once (a sharing violation).
  // Backup semantics open a directory too, so that it is refused as one, as on POSIX systems.
  const HANDLE file = ::CreateFileW(path.c_str(), GENERIC_READ,
                                    FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                    OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
  if (file == INVALID_HANDLE_VALUE)
    CannotOpen(Name, ::GetLastError());
  FHandle = reinterpret_cast<intptr_t>(file);
  BY_HANDLE_FILE_INFORMATION info{};
  // A constructor that throws leaves no destructor to run: each refusal closes the file first.
  if (!::GetFileInformationByHandle(file, &info)) {
    const DWORD error = ::GetLastError();
    Close();
    CannotOpen(Name, error);
  }
  const char* refusal = (info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) ? kIsADirectory
                        : ::GetFileType(file) != FILE_TYPE_DISK            ? kNotARegularFile
                                                                           : nullptr;
  if (refusal != nullptr) {
    Close();
    CannotOpen(Name, refusal);
  }
  FSize = (uint64_t{info.nFileSizeHigh} << 32) | info.nFileSizeLow;
}

bool TRegularFile::Read(uint64_t Offset, uint8_t* To, size_t Count) {
  const HANDLE file = reinterpret_cast<HANDLE>(FHandle);
  while (Count > 0) {
    // Each read names its own offset: the handle's position plays no part.
    OVERLAPPED at{};
    at.Offset = static_cast<DWORD>(Offset);
    at.OffsetHigh = static_cast<DWORD>(Offset >> 32);
    const DWORD chunk = static_cast<DWORD>(std::min<size_t>(Count, size_t{1} << 30));
    DWORD n = 0;
    if (!::ReadFile(file, To, chunk, &n, &at)) {
      const DWORD error = ::GetLastError();
      if (error == ERROR_HANDLE_EOF)
        return false;  // shrank since its size was taken
      CannotOpen(FName, error);
    }
    if (n == 0)
      return false;
    To += n;
    Offset += n;
    Count -= n;
  }
  return true;
}

TRegularFile::~TRegularFile() {
  Close();
}

void TRegularFile::Close() {
  if (FHandle != -1)
    ::CloseHandle(reinterpret_cast<HANDLE>(FHandle));
  FHandle = -1;
}

}  // namespace cube
