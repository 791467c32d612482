/*
 * Answers the work-area query of SystemParametersInfoA from the primary screen's available
 * geometry; any other action, a null rectangle, no screen or an invalid area gives false.
 */
#include "window/WorkArea.h"

#include <QGuiApplication>
#include <QScreen>

bool SystemParametersInfoA(uint32_t Action, uint32_t, TRect* Param, uint32_t) {
  if (Action != SPI_GETWORKAREA || Param == nullptr)
    return false;
  const QScreen* screen = QGuiApplication::primaryScreen();
  if (screen == nullptr)
    return false;
  const QRect area = screen->availableGeometry();
  if (!area.isValid())
    return false;
  // Right and bottom are exclusive, as a work area's are.
  *Param = {area.left(), area.top(), area.left() + area.width(), area.top() + area.height()};
  return true;
}
