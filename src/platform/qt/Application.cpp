#include "platform/qt/Application.h"

#include <QIcon>
#include <QMessageBox>

#include <cstdio>

#include "platform/qt/Form.h"
#include "platform/qt/PlatformChoice.h"
#include "platform/qt/WaylandDisplay.h"
#include "platform/qt/WindowPlacement.h"
#include "platform/qt/XDisplay.h"

namespace {
TApplication gApplication;
}  // namespace

TApplication* Application = &gApplication;

TApplication::TApplication() : TComponent(nullptr) {
  // Errors escaping the handlers of forms and controls come here.
  cube::SetEventErrorSink(
      [](const std::string& Message) { Application->HandleException(Message); });
}

// Forms still alive at exit are left to the system with the toolkit: Run, and any tool that
// creates forms itself, release them while the toolkit still works.
TApplication::~TApplication() {
  AbandonComponents();
}

bool TApplication::Initialize(int argc, char** argv) {
  if (FQt)
    return true;
  FProgramName = argc > 0 && argv && argv[0] ? argv[0] : "cube";
  const size_t slash = FProgramName.find_last_of('/');
  if (slash != std::string::npos)
    FProgramName.erase(0, slash + 1);
  if (Title.empty())
    Title = FProgramName;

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
    FQt = new QApplication(FArgc, argv);
  } else {
    FArgc = 1;
    FProgramArgv[0] = FProgramName.data();
    FQt = new QApplication(FArgc, FProgramArgv);
  }
  // The main form ends the loop when it closes, whatever kind of window it is.
  FQt->setQuitOnLastWindowClosed(false);
  if (!DesktopFileName.empty())
    QGuiApplication::setDesktopFileName(QString::fromStdString(DesktopFileName));
  if (!IconFiles.empty()) {
    QIcon icon;
    for (const std::string& file : IconFiles)
      icon.addFile(QString::fromStdString(file));
    QApplication::setWindowIcon(icon);
  }
  if (!DesktopPlacesWindows())
    std::fprintf(stderr,
                 "%s: on Wayland the window can neither stay on top nor snap to the screen's "
                 "edges (-platform xcb runs it through X11 with both).\n",
                 FProgramName.c_str());
  return true;
}

bool TApplication::AfterCreate(TForm* Form) {
  if (FMainForm == nullptr) {
    FMainForm = Form;
    FMainComponent = Form;
    Form->EndsMessageLoop = true;
  }
  try {
    Form->DoCreate();
    return true;
  } catch (...) {
    // A form whose creation failed is not used: the program must not paint or render with
    // objects that do not exist.
    HandleException(cube::CurrentExceptionMessage());
    delete Form;
    return false;
  }
}

void TApplication::ComponentReleased(TComponent* Component) {
  if (Component == FMainComponent) {
    FMainForm = nullptr;
    FMainComponent = nullptr;
  }
}

int TApplication::Run() {
  if (!FQt || !FMainForm)
    return 1;
  FMainForm->Show();
  FQt->exec();
  DestroyComponents();
  delete FQt;
  FQt = nullptr;
  return 0;
}

void TApplication::HandleException(const std::string& Message) {
  if (OnException) {
    OnException(Message);
    return;
  }
  ShowException(Message);
}

void TApplication::ShowException(const std::string& Message) {
  // The box belongs to the window the user is working in (a dialog the program has open, else
  // the active or the main form), so that the window manager keeps it above that window and
  // gives it the focus. A box of no window can open hidden behind a window that stays on top,
  // and being modal it then leaves the program looking frozen.
  QWidget* owner = QApplication::activeModalWidget();
  if (owner == nullptr)
    owner = QApplication::activeWindow();
  if (owner == nullptr && FMainForm != nullptr && FMainForm->Visible())
    owner = FMainForm->Widget();
  QMessageBox box(QMessageBox::Critical, QString::fromStdString(Title),
                  QString::fromStdString(Message), QMessageBox::Ok, owner);
  // Above the program's windows that stay on top, too, whatever the window manager does with
  // the windows a box belongs to.
  for (const QWidget* window : QApplication::topLevelWidgets())
    if (window->isVisible() && window->windowFlags().testFlag(Qt::WindowStaysOnTopHint))
      box.setWindowFlag(Qt::WindowStaysOnTopHint);
  box.exec();
}
