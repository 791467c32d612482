#include "window/Application.h"

#include <cctype>

#include "window/Form.h"
#include "window/Platform.h"

namespace {
TApplication gApplication;
}  // namespace

TApplication* Application = &gApplication;

TApplication::TApplication() : TComponent(nullptr) {
  // Errors escaping the handlers of forms and controls come here.
  cube::SetEventErrorSink(
      [](const std::string& Message) { Application->HandleException(Message); });
}

// Forms still alive at exit are left to the system with the window system: Run, and any tool
// that creates forms itself, release them while it still works.
TApplication::~TApplication() {
  AbandonComponents();
}

void TApplication::TakeProgramName(int argc, char** argv) {
  FProgramName = argc > 0 && argv && argv[0] ? argv[0] : "cube";
  const size_t slash = FProgramName.find_last_of("/\\");
  if (slash != std::string::npos)
    FProgramName.erase(0, slash + 1);
  // A Windows program's name is its file's without the extension, as its users know it.
  if (FProgramName.size() > 4) {
    std::string extension = FProgramName.substr(FProgramName.size() - 4);
    for (char& c : extension)
      c = char(std::tolower(static_cast<unsigned char>(c)));
    if (extension == ".exe")
      FProgramName.resize(FProgramName.size() - 4);
  }
  if (Title.empty())
    Title = FProgramName;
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

void TApplication::HandleException(const std::string& Message) {
  if (OnException) {
    OnException(Message);
    return;
  }
  ShowException(Message);
}

bool TApplication::Initialize(int argc, char** argv) {
  if (FStarted)
    return true;
  TakeProgramName(argc, argv);
  cube::TPlatformStart start;
  start.Argc = argc;
  start.Argv = argv;
  start.ProgramName = FProgramName;
  start.DesktopFileName = DesktopFileName;
  FStarted = cube::Platform().Start(start);
  return FStarted;
}

int TApplication::Run() {
  if (!FStarted || !FMainForm)
    return 1;
  FMainForm->Show();
  cube::Platform().Run();
  DestroyComponents();
  cube::Platform().Stop();
  FStarted = false;
  return 0;
}

void TApplication::ShowException(const std::string& Message) {
  cube::TNativeForm* owner = nullptr;
  if (FMainForm != nullptr && FMainForm->Visible())
    owner = &FMainForm->Native();
  cube::Platform().ShowErrorBox(Title, Message, owner);
}
