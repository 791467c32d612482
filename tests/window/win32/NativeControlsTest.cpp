// The Windows controls as the system reports a user's work on them: a key on a trackbar is one
// scroll step and one notification, and letting it go ends the gesture; a click turns the check
// box before OnClick runs; a button's click runs its handler; the system's timer ticks only while
// enabled. The messages are the ones the system's own controls send.
#include <gtest/gtest.h>

#include <string>

#include "support/ProbeForm.h"
#include "window/Application.h"
#include "window/Button.h"
#include "window/CheckBox.h"
#include "window/Form.h"
#include "window/Timer.h"
#include "window/TrackBar.h"
#include "window/win32/NativeForm.h"

#include <commctrl.h>

namespace {

// The messages that have come, for a while.
void PumpFor(DWORD Milliseconds) {
  const DWORD end = GetTickCount() + Milliseconds;
  while (GetTickCount() < end) {
    MSG message;
    while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
      TranslateMessage(&message);
      DispatchMessageW(&message);
    }
    Sleep(5);
  }
}

struct Win32Controls : ::testing::Test {
  void SetUp() override {
    Application->CreateForm(form);
    ASSERT_NE(form, nullptr);
    form->track->SetMax(10);
    form->track->OnChange = TNotifyEvent(form, &TProbeForm::Changed);
    form->Show();
  }
  void TearDown() override {
    delete form;
    form = nullptr;
  }
  static HWND Window(const TControl& Control) { return cube::WindowOf(Control.Native()); }
  TProbeForm* form = nullptr;
};

}  // namespace

TEST_F(Win32Controls, AKeyOnTheTrackbarIsOneStepAndItsReleaseEndsTheGesture) {
  const HWND bar = Window(*form->track);
  EXPECT_EQ(SendMessageW(bar, TBM_GETRANGEMAX, 0, 0), 10);
  SendMessageW(bar, WM_KEYDOWN, VK_RIGHT, 0);
  EXPECT_EQ(form->log, "change 1;");
  EXPECT_EQ(form->track->Position(), 1);
  SendMessageW(bar, WM_KEYUP, VK_RIGHT, 0);
  EXPECT_EQ(form->log, "change 1;change 1;");
  SendMessageW(bar, WM_KEYDOWN, VK_NEXT, 0);  // a page: two steps' worth, one notification
  EXPECT_EQ(form->track->Position(), 3);
  EXPECT_EQ(form->log, "change 1;change 1;change 3;");
  // What the program sets, the bar shows, without a notification of its own making.
  form->track->SetPosition(7);
  EXPECT_EQ(SendMessageW(bar, TBM_GETPOS, 0, 0), 7);
  EXPECT_EQ(form->log, "change 1;change 1;change 3;change 7;");
}

TEST_F(Win32Controls, AClickTurnsTheBoxBeforeOnClickAndAButtonsClickRunsItsHandler) {
  form->box->OnClick = TNotifyEvent(form, &TProbeForm::Clicked);
  form->button->OnClick = TNotifyEvent(form, &TProbeForm::Pressed);
  SendMessageW(Window(*form->box), BM_CLICK, 0, 0);
  EXPECT_TRUE(form->box->Checked());
  SendMessageW(Window(*form->box), BM_CLICK, 0, 0);
  form->box->SetChecked(true);
  EXPECT_EQ(SendMessageW(Window(*form->box), BM_GETCHECK, 0, 0), BST_CHECKED);
  SendMessageW(Window(*form->button), BM_CLICK, 0, 0);
  EXPECT_EQ(form->log, "checked;unchecked;checked;pressed;");
}

TEST_F(Win32Controls, TheSystemsTimerTicksOnlyWhileEnabled) {
  TTimer timer(nullptr);
  timer.OnTimer = TNotifyEvent(form, &TProbeForm::Tick);
  timer.SetInterval(20);
  PumpFor(100);
  EXPECT_EQ(form->ticks, 0);
  timer.SetEnabled(true);
  PumpFor(300);
  EXPECT_GE(form->ticks, 2);
  timer.SetEnabled(false);
  const int ticks = form->ticks;
  PumpFor(100);
  EXPECT_EQ(form->ticks, ticks);
}
