/*
 * Reports the user's decimal separator, or "." when it is empty, and the folder that holds the
 * program's executable.
 */
#include "platform/window/Desktop.h"

#include <QCoreApplication>
#include <QLocale>

namespace cube {

std::string UserDecimalSeparator() {
  const std::string separator = QLocale::system().decimalPoint().toStdString();
  return separator.empty() ? "." : separator;
}

std::string ProgramFolder() {
  return QCoreApplication::applicationDirPath().toStdString();
}

}  // namespace cube
