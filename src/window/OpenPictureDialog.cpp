#include "window/OpenPictureDialog.h"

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

}  // namespace cube
