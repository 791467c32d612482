#include "app/ProgramIdentity.h"

#include <QDir>

namespace cube {

std::vector<std::string> ProgramIconFiles() {
  std::vector<std::string> files;
  // The program's resources hold the icon as icon/<size>.png.
  for (const QFileInfo& file : QDir(QStringLiteral(":/icon")).entryInfoList(QDir::Files))
    files.push_back(file.filePath().toStdString());
  return files;
}

}  // namespace cube
