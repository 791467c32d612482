#include <QApplication>
#include <QDir>
#include <QIcon>
#include <QMessageBox>

#include <cstdio>

#include "window/qt/NativeForm.h"
#include "window/qt/PlatformChoice.h"
#include "window/qt/SharedIconStyle.h"
#include "window/qt/ToolkitPlatform.h"
#include "window/qt/WaylandDisplay.h"
#include "window/qt/Widgets.h"
#include "window/qt/WindowPlacement.h"
#include "window/qt/XDisplay.h"

namespace cube {

namespace {

std::string gProgramName = "cube";

// The off-screen platform's notes (no window manager, no runtime directory) are not news to a
// tool that renders without a display; the toolkit's errors are.
void QuietToolkit(QtMsgType type, const QMessageLogContext&, const QString& message) {
  if (type == QtCriticalMsg || type == QtFatalMsg)
    std::fprintf(stderr, "%s: %s\n", gProgramName.c_str(), message.toLocal8Bit().constData());
}

// The icon compiled into the program, as icon/<size>.png among its resources; none in a binary
// that was not given it.
QIcon ProgramIcon() {
  QIcon icon;
  for (const QFileInfo& file : QDir(QStringLiteral(":/icon")).entryInfoList(QDir::Files))
    icon.addFile(file.filePath());
  return icon;
}

}  // namespace

bool TQtPlatform::Start(const TPlatformStart& Start) {
  if (FToolkit)
    return true;
  FProgramName = Start.ProgramName;
  gProgramName = FProgramName;
  const int argc = Start.Argc;
  char** argv = Start.Argv;
  // The off-screen platform's notes (no window manager, no runtime directory) are not news to
  // a test that runs the window without a display; the toolkit's errors are.
  if (qEnvironmentVariable("QT_QPA_PLATFORM") == QLatin1String("offscreen"))
    qInstallMessageHandler(QuietToolkit);

  TPlatformEnvironment environment;
  environment.QtPlatform = qEnvironmentVariable("QT_QPA_PLATFORM").toStdString();
  environment.WaylandDisplay = qEnvironmentVariable("WAYLAND_DISPLAY").toStdString();
  environment.Display = qEnvironmentVariable("DISPLAY").toStdString();
  for (int i = 1; i < argc && argv; ++i)
    environment.Arguments.emplace_back(argv[i] ? argv[i] : "");
  const TPlatformChoice choice = ChoosePlatform(environment);
  if (choice.NoDisplay) {
    std::fprintf(stderr,
                 "%s: no display could be opened: neither DISPLAY nor WAYLAND_DISPLAY is set.\n",
                 FProgramName.c_str());
    return false;
  }
  if (choice.XDisplay && !XDisplayAnswers(*choice.XDisplay)) {
    if (choice.XDisplay->empty())
      std::fprintf(stderr, "%s: no display could be opened: DISPLAY is not set.\n",
                   FProgramName.c_str());
    else
      std::fprintf(stderr, "%s: no display could be opened: no X server answers at \"%s\".\n",
                   FProgramName.c_str(), choice.XDisplay->c_str());
    return false;
  }
  if (choice.WaylandDisplay && !WaylandDisplayAnswers(*choice.WaylandDisplay)) {
    std::fprintf(stderr,
                 "%s: no display could be opened: no Wayland compositor answers at \"%s\".\n",
                 FProgramName.c_str(), WaylandDisplayName(*choice.WaylandDisplay).c_str());
    return false;
  }
  if (!choice.Plugin.empty())
    qputenv("QT_QPA_PLATFORM", QByteArray::fromStdString(choice.Plugin));

  if (argc > 0 && argv) {
    FArgc = argc;
    FToolkit = new QApplication(FArgc, argv);
  } else {
    FArgc = 1;
    FProgramArgv[0] = FProgramName.data();
    FToolkit = new QApplication(FArgc, FProgramArgv);
  }
  // The main form ends the loop when it closes, whatever kind of window it is.
  FToolkit->setQuitOnLastWindowClosed(false);
  // A dialog shown again and again then finds its icons' cached copies again.
  cube::ShareStandardIcons();
  if (!Start.DesktopFileName.empty())
    QGuiApplication::setDesktopFileName(QString::fromStdString(Start.DesktopFileName));
  if (const QIcon icon = ProgramIcon(); !icon.isNull())
    QApplication::setWindowIcon(icon);
  if (QGuiApplication::platformName() != QLatin1String("offscreen") && !DesktopPlacesWindows())
    std::fprintf(stderr,
                 "%s: on Wayland the window can neither stay on top nor snap to the screen's "
                 "edges (-platform xcb runs it through X11 with both).\n",
                 FProgramName.c_str());
  return true;
}

void TQtPlatform::Run() {
  if (FToolkit != nullptr)
    FToolkit->exec();
}

void TQtPlatform::Quit() {
  QCoreApplication::quit();
}

void TQtPlatform::Stop() {
  delete FToolkit;
  FToolkit = nullptr;
}

void TQtPlatform::ShowErrorBox(const std::string& Title, const std::string& Message,
                               TNativeForm* Owner) {
  // The box belongs to the window the user is working in (a dialog the program has open, else
  // the active or the main form), so that the window manager keeps it above that window and
  // gives it the focus. A box of no window can open hidden behind a window that stays on top,
  // and being modal it then leaves the program looking frozen.
  QWidget* owner = QApplication::activeModalWidget();
  if (owner == nullptr)
    owner = QApplication::activeWindow();
  if (owner == nullptr && Owner != nullptr)
    owner = static_cast<TQtForm*>(Owner)->Widget();
  QMessageBox box(QMessageBox::Critical, QString::fromStdString(Title),
                  QString::fromStdString(Message), QMessageBox::Ok, owner);
  // Above the program's windows that stay on top, too, whatever the window manager does with
  // the windows a box belongs to.
  for (const QWidget* window : QApplication::topLevelWidgets())
    if (window->isVisible() && window->windowFlags().testFlag(Qt::WindowStaysOnTopHint))
      box.setWindowFlag(Qt::WindowStaysOnTopHint);
  box.exec();
}

}  // namespace cube
