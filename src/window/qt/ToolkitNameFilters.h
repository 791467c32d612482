// The open-picture dialog's filter as the toolkit's file dialog takes it.
#pragma once

#include <string>

namespace cube {
// "Bitmaps (*.bmp)|*.bmp" becomes "Bitmaps (*.bmp)".
std::string ToolkitNameFilters(const std::string& Filter);
}  // namespace cube
