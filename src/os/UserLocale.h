// The user's regional settings as the system keeps them.
#pragma once

#include <string>

namespace cube {

// The decimal separator of the user's numbers; "." where the settings give none.
std::string SystemDecimalSeparator();

}  // namespace cube
