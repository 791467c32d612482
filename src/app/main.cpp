#include "app/Unit1.h"
#include "core/number/ExtendedReal.h"
#include "platform/qt/Application.h"

int main(int argc, char** argv) {
  cube::SetExtendedPrecision();
  Application->Initialize(argc, argv);
  Application->CreateForm(Form1);
  return Application->Run();
}
