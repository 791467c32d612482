// A fresh main window for each test, shown on the off-screen platform, with errors captured
// instead of shown in a box, and the open dialog answered by the test.
#pragma once

#include <gtest/gtest.h>

#include <QBackingStore>
#include <QImage>
#include <QTest>

#include <optional>
#include <string>
#include <vector>

#include "app/Unit1.h"
#include "support/SurfaceProbe.h"
#include "window/Application.h"
#include "window/qt/TrackBarSlider.h"
#include "window/qt/Widgets.h"

// What the window's backing store holds: what the window shows on screen.
inline QImage ShownOnScreen(QWidget* window) {
  QBackingStore* store = window->backingStore();
  if (store == nullptr)
    return {};
  if (auto* image = dynamic_cast<QImage*>(store->paintDevice()))
    return image->copy();
  return {};
}

class QtFormTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Application->OnException = [this](const std::string& message) { errors.push_back(message); };
    Application->CreateForm(Form1);
    ASSERT_NE(Form1, nullptr);
    Form1->Show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(cube::WidgetOf(*Form1)));
  }
  void TearDown() override {
    TOpenPictureDialog::ExecuteHook = nullptr;
    delete Form1;
    Form1 = nullptr;
    Application->OnException = nullptr;
  }

  // Frames presented since the window was created.
  int Frames() const { return Form1->PresentedFrames(); }

  // Answers the next "Open image" with Path (or a cancel).
  void AnswerDialog(std::optional<std::string> path) {
    TOpenPictureDialog::ExecuteHook = [path](TOpenPictureDialog&) { return path; };
  }

  std::vector<std::string> errors;
};
