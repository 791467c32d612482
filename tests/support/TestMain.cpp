// The entry point of the test programs: the renderer's number mode first, as every program's.
#include <gtest/gtest.h>

#include "number/ExtendedReal.h"

int main(int argc, char** argv) {
  cube::SetExtendedPrecision();
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
