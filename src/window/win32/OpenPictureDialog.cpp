#include <algorithm>
#include <vector>

#include "os/win32/WideText.h"
#include "window/win32/NativeForm.h"
#include "window/win32/SystemPlatform.h"

#include <commdlg.h>

namespace cube {

namespace {

// Long enough for any path the long-path-aware calls take.
constexpr size_t kPathCapacity = 32768;

// The system's filter: description and patterns, each ended by a null, the list by another.
std::wstring SystemFilter(const std::vector<std::pair<std::string, std::string>>& Filter) {
  std::wstring filter;
  for (const auto& [description, patterns] : Filter) {
    filter += WideText(description);
    filter += L'\0';
    filter += WideText(patterns);
    filter += L'\0';
  }
  filter += L'\0';
  return filter;
}

}  // namespace

TOpenDialogAnswer TWin32Platform::ShowOpenDialog(const TOpenDialogRequest& Request) {
  const std::wstring filter = SystemFilter(Request.Filter);
  std::vector<wchar_t> file(kPathCapacity, L'\0');
  const std::wstring selected = WideText(Request.Selected);
  if (selected.size() < file.size())
    std::copy(selected.begin(), selected.end(), file.begin());
  const std::wstring start = WideText(Request.StartFolder);

  OPENFILENAMEW dialog{};
  dialog.lStructSize = sizeof(dialog);
  if (Request.Owner != nullptr)
    dialog.hwndOwner = static_cast<TWin32Form*>(Request.Owner)->Handle();
  dialog.lpstrFilter = filter.c_str();
  dialog.nFilterIndex = 1;
  dialog.lpstrFile = file.data();
  dialog.nMaxFile = DWORD(file.size());
  dialog.lpstrInitialDir = start.empty() ? nullptr : start.c_str();
  dialog.Flags = OFN_EXPLORER | OFN_FILEMUSTEXIST | OFN_PATHMUSTEXIST | OFN_HIDEREADONLY |
                 OFN_NOCHANGEDIR | OFN_ENABLESIZING | OFN_LONGNAMES;
  TOpenDialogAnswer answer;
  if (GetOpenFileNameW(&dialog) != FALSE)
    answer.Chosen = Utf8Text(std::wstring(file.data()));
  return answer;
}

}  // namespace cube
