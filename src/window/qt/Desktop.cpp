#include "window/Desktop.h"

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

// A Linux command line is the bytes the program was given, UTF-8 by convention.
std::vector<std::string> CommandLineArguments(int argc, char** argv) {
  return std::vector<std::string>(argv, argv + argc);
}

}  // namespace cube
