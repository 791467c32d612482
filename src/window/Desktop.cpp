/*
 * Answers desktop questions from the platform: the decimal separator, and the work area through a
 * Windows-style entry point.
 */
#include "window/Desktop.h"

#include "window/Platform.h"
#include "window/WorkArea.h"

namespace cube {

std::string UserDecimalSeparator() {
  return Platform().DecimalSeparator();
}

}  // namespace cube

// Only SPI_GETWORKAREA is answered; the two unnamed parameters are ignored.
bool SystemParametersInfoA(uint32_t Action, uint32_t, TRect* Param, uint32_t) {
  if (Action != SPI_GETWORKAREA || Param == nullptr)
    return false;
  // Read into a local, so *Param is untouched when reading fails.
  TRect area;
  if (!cube::Platform().ReadWorkArea(area))
    return false;
  *Param = area;
  return true;
}
