// The window's tests run headless on the toolkit's off-screen platform, in one application.
#include <gtest/gtest.h>

#include <QByteArray>
#include <QtGlobal>

#include "number/ExtendedReal.h"
#include "window/Application.h"

int main(int argc, char** argv) {
  cube::SetExtendedPrecision();
  ::testing::InitGoogleTest(&argc, argv);
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
    qputenv("QT_QPA_PLATFORM", "offscreen");
  Application->Initialize(argc, argv);
  return RUN_ALL_TESTS();
}
