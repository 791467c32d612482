/*
 * Reports the primary screen's work area and the system locale's decimal separator to the platform
 * layer.
 */
#include <QGuiApplication>
#include <QLocale>
#include <QScreen>

#include "window/qt/ToolkitPlatform.h"

namespace cube {

bool TQtPlatform::ReadWorkArea(TRect& Area) {
  const QScreen* screen = QGuiApplication::primaryScreen();
  if (screen == nullptr)
    return false;
  const QRect area = screen->availableGeometry();
  if (!area.isValid())
    return false;
  // Right and bottom are exclusive, as a work area's are.
  Area = {area.left(), area.top(), area.left() + area.width(), area.top() + area.height()};
  return true;
}

std::string TQtPlatform::DecimalSeparator() {
  const std::string separator = QLocale::system().decimalPoint().toStdString();
  // An empty separator from the locale falls back to a point.
  return separator.empty() ? "." : separator;
}

}  // namespace cube
