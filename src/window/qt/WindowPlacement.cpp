/*
 * Reports false on any platform whose name starts with wayland, and true otherwise.
 */
#include "window/qt/WindowPlacement.h"

#include <QGuiApplication>

bool DesktopPlacesWindows() {
  return !QGuiApplication::platformName().startsWith(QLatin1String("wayland"));
}
