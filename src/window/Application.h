// The application object: starts the platform's window system, creates forms, runs the message
// loop, and shows errors that escape event handlers in the standard error box.
#pragma once

#include <functional>
#include <memory>
#include <new>
#include <string>

#include "window/EventDispatch.h"
#include "window/Object.h"

class TForm;

class TApplication : public TComponent {
 public:
  TApplication();
  ~TApplication() override;

  // Starts the window system with the program's command line, so that the platform's own
  // options work; Argv must stay valid for the whole run. Windows are scaled as a whole for the
  // screen's resolution. Returns false, having said so on stderr, when no display could be
  // opened.
  bool Initialize(int argc = 0, char** argv = nullptr);

  // Creates a form owned by the application. Reference points at the form before its
  // construction begins, so everything its creation runs can reach it; its OnCreate runs after
  // all its components exist. The first form created is the main form. If creation fails, the
  // error is shown, the form is gone and Reference is null.
  template <class T>
  void CreateForm(T*& Reference);

  // Shows the main form and dispatches events until it has closed, then releases the forms.
  // Returns 0, or 1 when there was no main form to run.
  int Run();

  // Where errors escaping the handlers of forms and controls end (cube::DispatchEvent runs
  // them): OnException when bound, otherwise the standard error box.
  void HandleException(const std::string& Message);
  // A modal box with the message, the application's title as caption, an error icon and OK,
  // above the window the user works in.
  void ShowException(const std::string& Message);

  TForm* MainForm() const { return FMainForm; }
  // The program's file name without its folder, as messages on stderr name it.
  const std::string& ProgramName() const { return FProgramName; }

  std::string Title;
  std::function<void(const std::string& Message)> OnException;
  // Set before Initialize. The name of the desktop entry that describes the program (without
  // ".desktop"), by which desktops match its windows to the entry.
  std::string DesktopFileName;

 private:
  // Makes Form the main form if it is the first, then runs its OnCreate. Returns false, with
  // the error shown and the form released, if that fails.
  bool AfterCreate(TForm* Form);
  // Forgets the main form when it is released.
  void ComponentReleased(TComponent* Component) override;
  // Takes the program's name from its command line.
  void TakeProgramName(int argc, char** argv);

  std::string FProgramName;
  // Set by Initialize, cleared by Run once it has let the window system go. Never let go at
  // exit: the window system cannot be torn down once the program's static objects are going.
  bool FStarted = false;
  TForm* FMainForm = nullptr;
  TComponent* FMainComponent = nullptr;  // the same form, as the owner's release notice names it
};

extern TApplication* Application;

// The program's exit code when no display could be opened.
inline constexpr int kExitNoDisplay = 2;

template <class T>
void TApplication::CreateForm(T*& Reference) {
  void* storage = ::operator new(sizeof(T));
  Reference = static_cast<T*>(storage);
  T* form = nullptr;
  try {
    form = new (storage) T(this);
  } catch (...) {
    Reference = nullptr;
    ::operator delete(storage);
    HandleException(cube::CurrentExceptionMessage());
    return;
  }
  if (!AfterCreate(form))
    Reference = nullptr;
}
