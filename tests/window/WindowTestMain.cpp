// The entry point of the window's tests on the headless platform: the renderer's number mode
// first, as every program's, then the window layer started as the program starts it.
#include <gtest/gtest.h>

#include "number/ExtendedReal.h"
#include "window/Application.h"

int main(int argc, char** argv) {
  cube::SetExtendedPrecision();
  ::testing::InitGoogleTest(&argc, argv);
  Application->Initialize(argc, argv);
  return RUN_ALL_TESTS();
}
