// Whether an X server answers at a display name, asked before the toolkit starts: the toolkit
// itself gives up with an abort when it cannot connect.
#pragma once

#include <string>

// Name as DISPLAY or -display give it; "" for the default, DISPLAY.
bool XDisplayAnswers(const std::string& Name);
