#include "app/Unit1.h"
#include "core/number/ExtendedReal.h"
#include "platform/qt/Application.h"

int main(int argc, char** argv) {
  cube::SetExtendedPrecision();
  if (!Application->Initialize(argc, argv))
    return kExitNoDisplay;
  Application->CreateForm(Form1);
  return Application->Run();
}
