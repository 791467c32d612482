// A file written whole on Windows: a new file beside the target, moved over it once complete.
#include "os/WholeFile.h"

#define NOMINMAX 1
#define WIN32_LEAN_AND_MEAN
#include <windows.h>

#include <algorithm>

#include "os/win32/SystemText.h"
#include "os/win32/WideText.h"

namespace cube {

namespace {

[[noreturn]] void CannotWrite(const std::string& name, const std::string& reason) {
  throw EWriteError("cannot write " + name + ": " + reason);
}

[[noreturn]] void CannotWrite(const std::string& name, DWORD error) {
  CannotWrite(name, SystemErrorText(error));
}

// Writes every byte, in pieces the call takes; false with the reason in GetLastError.
bool WriteAll(HANDLE file, std::string_view bytes) {
  while (!bytes.empty()) {
    const DWORD chunk = static_cast<DWORD>(std::min<size_t>(bytes.size(), size_t{1} << 30));
    DWORD written = 0;
    if (!::WriteFile(file, bytes.data(), chunk, &written, nullptr))
      return false;
    if (written == 0) {
      ::SetLastError(ERROR_WRITE_FAULT);
      return false;
    }
    bytes.remove_prefix(written);
  }
  return true;
}

// Closes File and reports the first failure: of the steps before (Done false, with Error), or
// of the close.
bool CloseAfter(HANDLE file, bool done, DWORD& error) {
  if (!done)
    error = ::GetLastError();
  if (!::CloseHandle(file) && done) {
    error = ::GetLastError();
    done = false;
  }
  return done;
}

// What an existing name is, found through a handle that asks for no access, so that opening it
// does nothing to it. Sets Final to the file that links lead to.
enum class TKind { None, Disk, Directory, Device };
TKind KindOf(const std::wstring& path, std::wstring& final) {
  const HANDLE probe =
      ::CreateFileW(path.c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                    nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
  if (probe == INVALID_HANDLE_VALUE)
    return TKind::None;
  TKind kind = TKind::Device;
  BY_HANDLE_FILE_INFORMATION info{};
  if (::GetFileType(probe) == FILE_TYPE_DISK && ::GetFileInformationByHandle(probe, &info)) {
    kind = (info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) ? TKind::Directory : TKind::Disk;
    std::wstring name(MAX_PATH, L'\0');
    DWORD length = ::GetFinalPathNameByHandleW(probe, name.data(), DWORD(name.size()), 0);
    if (length >= name.size()) {
      name.resize(length);
      length = ::GetFinalPathNameByHandleW(probe, name.data(), DWORD(name.size()), 0);
    }
    if (length > 0 && length < name.size()) {
      name.resize(length);
      final = name;
    }
  }
  ::CloseHandle(probe);
  return kind;
}

}  // namespace

void WriteWholeFile(const std::string& Name, std::string_view Bytes) {
  std::wstring target = FullPathName(WideText(Name));
  if (target.empty())
    CannotWrite(Name, ::GetLastError());
  target = AnyLengthPath(target);
  std::wstring final;
  const TKind kind = KindOf(target, final);
  if (kind == TKind::Directory)
    CannotWrite(Name, "Is a directory");  // the POSIX build's words
  DWORD error = 0;
  if (kind == TKind::Device) {
    // NUL, a console, a pipe: nothing to put in its place, so it is written as it is.
    const HANDLE file =
        ::CreateFileW(target.c_str(), GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                      OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE)
      CannotWrite(Name, ::GetLastError());
    if (!CloseAfter(file, WriteAll(file, Bytes), error))
      CannotWrite(Name, error);
    return;
  }
  if (!final.empty())
    target = final;

  // Beside the target, so that the move is a rename within one folder of one volume.
  const size_t folderEnd = target.find_last_of(L'\\') + 1;
  const std::wstring base = target.substr(folderEnd, 200);
  std::wstring path;
  HANDLE file = INVALID_HANDLE_VALUE;
  for (int attempt = 0; file == INVALID_HANDLE_VALUE; ++attempt) {
    path = target.substr(0, folderEnd) + L"~" + base + L"." +
           std::to_wstring(::GetCurrentProcessId()) + L"-" + std::to_wstring(attempt) + L".tmp";
    file = ::CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL,
                         nullptr);
    if (file == INVALID_HANDLE_VALUE && (::GetLastError() != ERROR_FILE_EXISTS || attempt == 100))
      CannotWrite(Name, ::GetLastError());
  }
  bool done = CloseAfter(file, WriteAll(file, Bytes) && ::FlushFileBuffers(file), error);
  if (done && !::MoveFileExW(path.c_str(), target.c_str(),
                             MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) {
    error = ::GetLastError();
    done = false;
  }
  if (!done) {
    ::DeleteFileW(path.c_str());
    CannotWrite(Name, error);
  }
}

}  // namespace cube
