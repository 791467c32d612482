// The open-picture dialog's filter as the toolkit's file dialog takes it.
#pragma once

#include <string>
#include <utility>
#include <vector>

namespace cube {
// The entries of "Bitmaps (*.bmp)|*.bmp" (FilterEntries) become "Bitmaps (*.bmp)".
std::string ToolkitNameFilters(const std::vector<std::pair<std::string, std::string>>& Filter);
}  // namespace cube
