#include "platform/qt/Application.h"

#include <QMessageBox>

#include "core/ExtendedReal.h"
#include "platform/qt/Form.h"

namespace {
TApplication gApplication;
}  // namespace

TApplication* Application = &gApplication;

TApplication::TApplication() : TComponent(nullptr) {}

// Forms still alive at exit are left to the system with the toolkit: Run, and any tool that
// creates forms itself, release them while the toolkit still works.
TApplication::~TApplication() {
  AbandonComponents();
}

void TApplication::Initialize(int argc, char** argv) {
  if (FQt)
    return;
  FProgramName = argc > 0 && argv && argv[0] ? argv[0] : "cube";
  const size_t slash = FProgramName.find_last_of('/');
  if (slash != std::string::npos)
    FProgramName.erase(0, slash + 1);
  if (Title.empty())
    Title = FProgramName;
  // The layout is in pixels and must not be rescaled for the screen's resolution.
  qputenv("QT_ENABLE_HIGHDPI_SCALING", "0");
  FArgc = 1;
  FArgv[0] = FProgramName.data();
  FQt = new QApplication(FArgc, FArgv);
  // The main form ends the loop when it closes, whatever kind of window it is.
  FQt->setQuitOnLastWindowClosed(false);
  // The renderer's numbers: 64-bit significand, round to nearest, set once for the whole run.
  SetExtendedPrecision();
}

bool TApplication::AfterCreate(TForm* Form) {
  if (FMainForm == nullptr)
    FMainForm = Form;
  try {
    Form->DoCreate();
    return true;
  } catch (const std::exception& e) {
    // A form whose creation failed is not used: the program must not paint or render with
    // objects that do not exist.
    HandleException(e.what());
    delete Form;
    return false;
  }
}

void TApplication::FormDestroyed(TForm* Form) {
  if (FMainForm == Form)
    FMainForm = nullptr;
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
