#include "window/WorkArea.h"

#include <windows.h>

bool SystemParametersInfoA(uint32_t Action, uint32_t UiParam, TRect* Param, uint32_t WinIni) {
  if (Action != SPI_GETWORKAREA || Param == nullptr)
    return false;
  // The system's own: the primary display's work area in the pixels of a per-monitor aware
  // program, right and bottom exclusive.
  RECT area{};
  if (!::SystemParametersInfoA(Action, UiParam, &area, WinIni))
    return false;
  *Param = {area.left, area.top, area.right, area.bottom};
  return true;
}
