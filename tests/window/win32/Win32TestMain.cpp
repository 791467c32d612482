// The Windows layer's tests: the window system started as the program starts it.
#include <gtest/gtest.h>

#include "window/Application.h"

int main(int argc, char** argv) {
  ::testing::InitGoogleTest(&argc, argv);
  Application->Initialize(argc, argv);
  return RUN_ALL_TESTS();
}
