#include "platform/qt/Application.h"

#include <QMessageBox>

#include "platform/qt/Form.h"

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
  QMessageBox box(QMessageBox::Critical, QString::fromStdString(Title),
                  QString::fromStdString(Message), QMessageBox::Ok);
  box.exec();
}
