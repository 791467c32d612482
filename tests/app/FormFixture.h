// A fresh main window for each test, shown on the headless platform, with errors captured
// instead of shown in a box and the open dialog answered by the test. The controls are driven
// through their headless native side, as a user drives real ones.
#pragma once

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "app/Unit1.h"
#include "support/SurfaceProbe.h"
#include "window/Application.h"
#include "window/headless/Headless.h"

class FormTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Application->OnException = [this](const std::string& message) { errors.push_back(message); };
    Application->CreateForm(Form1);
    ASSERT_NE(Form1, nullptr);
    Form1->Show();
  }
  void TearDown() override {
    TOpenPictureDialog::ExecuteHook = nullptr;
    delete Form1;
    Form1 = nullptr;
    Application->OnException = nullptr;
    cube::headless::ForgetErrorBoxes();
  }

  // Frames presented since the window was created.
  int Frames() const { return Form1->PresentedFrames(); }

  // Answers the next "Open image" with Path (or a cancel).
  void AnswerDialog(std::optional<std::string> path) {
    TOpenPictureDialog::ExecuteHook = [path](TOpenPictureDialog&) { return path; };
  }

  static cube::THeadlessTrackBar& Slider(const TTrackBar* bar) {
    return cube::headless::NativeOf(*bar);
  }
  // The spin timer's interval passes: its tick, if it runs.
  static void Interval() { cube::headless::AdvanceTime(40); }

  std::vector<std::string> errors;
};
