/*
 * Starts the program: answers --help and --version, names the desktop entry, opens a display or
 * exits with kExitNoDisplay, then creates the main window and runs the event loop.
 */
#include "app/CommandLine.h"
#include "app/ProgramIdentity.h"
#include "app/Unit1.h"
#include "number/ExtendedReal.h"
#include "window/Application.h"

int main(int argc, char** argv) {
  if (const std::optional<int> status = cube::AnswerInformationOptions(argc, argv))
    return *status;
  cube::SetExtendedPrecision();
  Application->DesktopFileName = cube::kAppId;
  if (!Application->Initialize(argc, argv))
    return kExitNoDisplay;
  Application->CreateForm(Form1);
  return Application->Run();
}
