// Text between the program's UTF-8 strings and the UTF-16 of the Windows API's wide calls.
#pragma once

#include <string>

namespace cube {

std::wstring WideText(const std::string& Utf8);
std::string Utf8Text(const std::wstring& Wide);

}  // namespace cube
