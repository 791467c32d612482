#include "window/OpenPictureDialog.h"

#include "os/RunningProgram.h"
#include "window/Form.h"
#include "window/Platform.h"

std::function<std::optional<std::string>(TOpenPictureDialog&)> TOpenPictureDialog::ExecuteHook;

namespace cube {

std::vector<std::pair<std::string, std::string>> FilterEntries(const std::string& Filter) {
  std::vector<std::string> parts;
  size_t start = 0;
  for (size_t bar; (bar = Filter.find('|', start)) != std::string::npos; start = bar + 1)
    parts.push_back(Filter.substr(start, bar - start));
  parts.push_back(Filter.substr(start));
  std::vector<std::pair<std::string, std::string>> entries;
  for (size_t i = 0; i + 1 < parts.size(); i += 2)
    entries.emplace_back(parts[i], parts[i + 1]);
  return entries;
}

namespace {

// The folder part of a path and its last name, split at the last separator of either kind.
std::pair<std::string, std::string> SplitPath(const std::string& Path) {
  const size_t separator = Path.find_last_of("/\\");
  if (separator == std::string::npos)
    return {std::string(), Path};
  return {Path.substr(0, separator == 0 ? 1 : separator), Path.substr(separator + 1)};
}

}  // namespace

}  // namespace cube

bool TOpenPictureDialog::Execute() {
  std::optional<std::string> chosen;
  if (ExecuteHook) {
    chosen = ExecuteHook(*this);
  } else {
    cube::TOpenDialogRequest request;
    // Owned by the form's window, so that it opens above a window that stays on top.
    if (auto* form = dynamic_cast<TForm*>(Owner()))
      request.Owner = &form->Native();
    request.Filter = cube::FilterEntries(Filter);
    std::pair<std::string, std::string> last;
    if (!FileName.empty())
      last = cube::SplitPath(cube::AbsolutePath(FileName));
    request.StartFolder = !FLastDir.empty()     ? FLastDir
                          : !last.first.empty() ? last.first
                                                : InitialDir;
    // The file chosen last is selected again where the dialog starts beside it.
    if (!last.second.empty() && last.first == request.StartFolder)
      request.Selected = last.second;
    cube::TOpenDialogAnswer answer = cube::Platform().ShowOpenDialog(request);
    if (!answer.Folder.empty())
      FLastDir = answer.Folder;
    else if (answer.Chosen)
      FLastDir = cube::SplitPath(cube::AbsolutePath(*answer.Chosen)).first;
    chosen = std::move(answer.Chosen);
  }
  if (!chosen)
    return false;
  FileName = cube::AbsolutePath(*chosen);
  return true;
}
