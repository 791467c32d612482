#include "window/OpenPictureDialog.h"

#include <vector>

#include "os/win32/WideText.h"
#include "window/Form.h"
#include "window/win32/FormPeer.h"

#include <commdlg.h>

namespace {

// Long enough for any path the long-path-aware calls take.
constexpr size_t kPathCapacity = 32768;

// The system's filter: description and patterns, each ended by a null, the list by another.
std::wstring SystemFilter(const std::string& Filter) {
  std::wstring filter;
  for (const auto& [description, patterns] : cube::FilterEntries(Filter)) {
    filter += cube::WideText(description);
    filter += L'\0';
    filter += cube::WideText(patterns);
    filter += L'\0';
  }
  filter += L'\0';
  return filter;
}

// The folder part of a path, without its last separator.
std::wstring FolderOf(const std::wstring& Path) {
  const size_t separator = Path.find_last_of(L"\\/");
  return separator == std::wstring::npos ? std::wstring() : Path.substr(0, separator);
}

std::wstring FullPath(const std::wstring& Path) {
  const DWORD length = GetFullPathNameW(Path.c_str(), 0, nullptr, nullptr);
  if (length == 0)
    return Path;
  std::wstring full(length, L'\0');
  const DWORD written = GetFullPathNameW(Path.c_str(), length, full.data(), nullptr);
  full.resize(written);
  return full;
}

}  // namespace

bool TOpenPictureDialog::Execute() {
  if (ExecuteHook) {
    const std::optional<std::string> chosen = ExecuteHook(*this);
    if (!chosen)
      return false;
    FileName = cube::Utf8Text(FullPath(cube::WideText(*chosen)));
    return true;
  }
  const std::wstring filter = SystemFilter(Filter);
  std::vector<wchar_t> file(kPathCapacity, L'\0');
  std::wstring start = cube::WideText(FLastDir);
  if (start.empty() && !FileName.empty()) {
    const std::wstring name = cube::WideText(FileName);
    start = FolderOf(name);
    const std::wstring leaf = name.substr(start.size() + (start.empty() ? 0 : 1));
    if (leaf.size() < file.size())
      std::copy(leaf.begin(), leaf.end(), file.begin());
  }
  if (start.empty())
    start = cube::WideText(InitialDir);

  OPENFILENAMEW dialog{};
  dialog.lStructSize = sizeof(dialog);
  // Owned by the form's window, so that it opens above a window that stays on top.
  if (auto* form = dynamic_cast<TForm*>(Owner()))
    dialog.hwndOwner = form->Peer().Handle();
  dialog.lpstrFilter = filter.c_str();
  dialog.nFilterIndex = 1;
  dialog.lpstrFile = file.data();
  dialog.nMaxFile = DWORD(file.size());
  dialog.lpstrInitialDir = start.empty() ? nullptr : start.c_str();
  dialog.Flags = OFN_EXPLORER | OFN_FILEMUSTEXIST | OFN_PATHMUSTEXIST | OFN_HIDEREADONLY |
                 OFN_NOCHANGEDIR | OFN_ENABLESIZING | OFN_LONGNAMES;
  const bool chosen = GetOpenFileNameW(&dialog) != FALSE;
  if (!chosen)
    return false;
  const std::wstring path(file.data());
  FLastDir = cube::Utf8Text(FolderOf(path));
  FileName = cube::Utf8Text(FullPath(path));
  return true;
}
