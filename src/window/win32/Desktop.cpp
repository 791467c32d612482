#include "os/UserLocale.h"
#include "window/win32/SystemPlatform.h"

#include <windows.h>

namespace cube {

bool TWin32Platform::ReadWorkArea(TRect& Area) {
  // The system's own: the primary display's work area in the pixels of a per-monitor aware
  // program, right and bottom exclusive.
  RECT area{};
  if (!::SystemParametersInfoW(SPI_GETWORKAREA, 0, &area, 0))
    return false;
  Area = {area.left, area.top, area.right, area.bottom};
  return true;
}

std::string TWin32Platform::DecimalSeparator() {
  return SystemDecimalSeparator();
}

}  // namespace cube
