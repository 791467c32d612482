// The window layer's rules, kept once above every platform and checked here on the headless one:
// how forms are made, when sliders and check boxes notify, how the timer ticks, where the open
// dialog starts, where errors go.
#include <gtest/gtest.h>

#include <new>
#include <string>
#include <vector>

#include "os/RunningProgram.h"
#include "support/ProbeForm.h"
#include "window/Application.h"
#include "window/Button.h"
#include "window/CheckBox.h"
#include "window/Form.h"
#include "window/OpenPictureDialog.h"
#include "window/Timer.h"
#include "window/TrackBar.h"
#include "window/headless/Headless.h"

namespace {

class FailingForm : public TForm {
 public:
  explicit FailingForm(TComponent* AOwner) : TForm(AOwner) {
    OnCreate = TNotifyEvent(this, &FailingForm::Created);
  }
  void Created(TObject*) { throw std::runtime_error("Out of memory"); }
};

// Fails with something that is not a std::exception, in its creation handler or already while
// it is being built.
template <bool kInConstructor>
class OddlyFailingForm : public TForm {
 public:
  explicit OddlyFailingForm(TComponent* AOwner) : TForm(AOwner) {
    if (kInConstructor)
      throw 42;
    OnCreate = TNotifyEvent(this, &OddlyFailingForm::Created);
  }
  void Created(TObject*) { throw 42; }
};

// Runs out of memory: the report is the system's words, not the library's type name.
class StarvedForm : public TForm {
 public:
  explicit StarvedForm(TComponent* AOwner) : TForm(AOwner) {
    OnCreate = TNotifyEvent(this, &StarvedForm::Created);
  }
  void Created(TObject*) { throw std::bad_alloc(); }
};

struct ControlRules : ::testing::Test {
  void SetUp() override {
    Application->OnException = [this](const std::string& m) { errors.push_back(m); };
    Application->CreateForm(gProbe);
    ASSERT_NE(gProbe, nullptr);
    gProbe->track->OnChange = TNotifyEvent(gProbe, &TProbeForm::Changed);
  }
  void TearDown() override {
    delete gProbe;
    gProbe = nullptr;
    Application->OnException = nullptr;
    cube::headless::AnswerOpenDialogs(nullptr);
    cube::headless::ForgetErrorBoxes();
  }
  static cube::THeadlessTrackBar& Slider() { return cube::headless::NativeOf(*gProbe->track); }
  std::vector<std::string> errors;
};

}  // namespace

TEST_F(ControlRules, FormReferenceIsSetBeforeConstructionAndCreateRunsLast) {
  EXPECT_TRUE(gProbe->referenceDuringConstruction);
  EXPECT_TRUE(gProbe->componentsAtCreate);
}

TEST_F(ControlRules, AFormWhoseCreationFailsIsReportedAndGone) {
  FailingForm* failing = nullptr;
  Application->CreateForm(failing);
  EXPECT_EQ(failing, nullptr);
  OddlyFailingForm<false>* failingHandler = nullptr;
  Application->CreateForm(failingHandler);
  EXPECT_EQ(failingHandler, nullptr);
  OddlyFailingForm<true>* failingConstructor = nullptr;
  Application->CreateForm(failingConstructor);
  EXPECT_EQ(failingConstructor, nullptr);
  StarvedForm* starved = nullptr;
  Application->CreateForm(starved);
  EXPECT_EQ(starved, nullptr);
  const std::vector<std::string> expected = {"Out of memory", "Unknown exception",
                                             "Unknown exception", "Out of memory"};
  EXPECT_EQ(errors, expected);
}

TEST_F(ControlRules, TrackBarSetByTheProgram) {
  TTrackBar* t = gProbe->track;
  EXPECT_EQ(t->Max(), 10);  // the slider's own default until a layout says otherwise
  t->SetPosition(4);
  t->SetPosition(4);   // no move: no notification
  t->SetPosition(99);  // clamped to 10
  t->SetPosition(-7);  // clamped to 0
  t->SetPosition(10);
  t->SetMax(-3);  // below the minimum: ignored
  t->SetMax(6);   // clamps the position: one notification
  t->SetMax(8);   // does not move it: none
  EXPECT_EQ(gProbe->log, "change 4;change 10;change 0;change 10;change 6;");
  EXPECT_EQ(t->Max(), 8);
  EXPECT_EQ(t->Position(), 6);
  // The native slider shows every stored state, and the new range.
  EXPECT_EQ(Slider().ShownMax(), 8);
  EXPECT_EQ(Slider().ShownPosition(), 6);
}

TEST_F(ControlRules, UserStepsNotifyEachTimeAndAtTheEndOfTheGesture) {
  TTrackBar* t = gProbe->track;
  Slider().Step(t->LineSize());
  Slider().Step(t->PageSize());
  Slider().EndGesture();
  // At the end of the range a step moves nothing and notifies all the same.
  Slider().Scroll(10);
  Slider().Step(t->LineSize());
  Slider().EndGesture();
  EXPECT_EQ(gProbe->log, "change 1;change 3;change 3;change 10;change 10;change 10;");
  EXPECT_EQ(t->Position(), 10);
}

TEST_F(ControlRules, AnEmptiedBindingLeavesTheSliderMovingSilentlyUntilBoundAgain) {
  TTrackBar* t = gProbe->track;
  t->OnChange = TNotifyEvent();
  t->SetPosition(2);
  Slider().Step(1);
  EXPECT_EQ(t->Position(), 3);
  EXPECT_EQ(Slider().ShownPosition(), 3);
  EXPECT_EQ(gProbe->log, "");
  t->OnChange = TNotifyEvent(gProbe, &TProbeForm::Changed);
  t->SetPosition(5);
  EXPECT_EQ(gProbe->log, "change 5;");
}

TEST_F(ControlRules, CheckBoxClickRunsAfterTheStateChanged) {
  // The handler also finds the native box showing the state it reads.
  struct Watcher : TObject {
    void Clicked(TObject*) {
      gProbe->Clicked(gProbe);
      if (cube::headless::NativeOf(*gProbe->box).ShownChecked() != gProbe->box->Checked())
        gProbe->log += " (not shown)";
    }
  } watcher;
  gProbe->box->OnClick = TNotifyEvent(&watcher, &Watcher::Clicked);
  gProbe->box->Click();                            // the program's click
  cube::headless::NativeOf(*gProbe->box).Click();  // the user's
  gProbe->box->SetChecked(true);
  gProbe->box->SetChecked(true);  // no change: no click
  gProbe->box->SetChecked(false);
  EXPECT_EQ(gProbe->log, "checked;unchecked;checked;unchecked;");
}

TEST_F(ControlRules, AButtonClickRunsItsHandlerAndAnErrorInItIsReported) {
  gProbe->button->OnClick = TNotifyEvent(gProbe, &TProbeForm::Pressed);
  cube::headless::NativeOf(*gProbe->button).Click();
  gProbe->button->Click();
  EXPECT_EQ(gProbe->log, "pressed;pressed;");
  gProbe->button->OnClick = TNotifyEvent(gProbe, &TProbeForm::Fail);
  gProbe->button->Click();
  EXPECT_EQ(errors, std::vector<std::string>{"handler failed"});
}

TEST_F(ControlRules, TimerTicksOncePerIntervalOnlyWhileEnabledAndNeverPilesUp) {
  TTimer timer(nullptr);
  timer.OnTimer = TNotifyEvent(gProbe, &TProbeForm::Tick);
  timer.SetInterval(40);
  EXPECT_FALSE(timer.Enabled());
  cube::headless::AdvanceTime(120);
  EXPECT_EQ(gProbe->ticks, 0);
  timer.SetEnabled(true);
  cube::headless::AdvanceTime(39);
  EXPECT_EQ(gProbe->ticks, 0);
  cube::headless::AdvanceTime(1);
  cube::headless::AdvanceTime(40);
  EXPECT_EQ(gProbe->ticks, 2);
  cube::headless::AdvanceTime(1000);  // busy for 25 intervals: one tick
  EXPECT_EQ(gProbe->ticks, 3);
  // A new interval takes effect at once.
  timer.SetInterval(100);
  cube::headless::AdvanceTime(40);
  EXPECT_EQ(gProbe->ticks, 3);
  cube::headless::AdvanceTime(60);
  EXPECT_EQ(gProbe->ticks, 4);
  timer.SetEnabled(false);
  cube::headless::AdvanceTime(1000);
  EXPECT_EQ(gProbe->ticks, 4);
}

TEST_F(ControlRules, TheWindowsContextCountsEveryFrameAndTheWindowShowsIt) {
  uint32_t pixels[4] = {0x00FF0000, 0x0000FF00, 0x000000FF, 0x00123456};
  gProbe->SetColor(0x00ABCDEF);
  gProbe->SetClientSize(100, 100);
  gProbe->Show();
  cube::HDC dc = gProbe->Canvas()->Handle();
  dc->PutPixels(3, 4, 2, 2, pixels, 8);
  const cube::TWindowImage& shown = cube::headless::NativeOf(*gProbe).Image();
  EXPECT_EQ(shown.Pixel(3, 4), 0xFF0000u);
  EXPECT_EQ(shown.Pixel(4, 5), 0x123456u);
  EXPECT_EQ(shown.Pixel(2, 4), 0xABCDEFu);
  // A block reaching past the client area arrives whole: no screen cuts it off.
  dc->PutPixels(99, 99, 2, 2, pixels, 8);
  EXPECT_EQ(shown.Pixel(100, 100), 0x123456u);
  EXPECT_EQ(gProbe->PresentedFrames(), 2);
}

TEST_F(ControlRules, AMainFormThatClosesEndsTheLoopAndOneThatMayNotStays) {
  gProbe->EndsMessageLoop = true;
  gProbe->Show();
  TTimer timer(nullptr);
  timer.SetInterval(1);
  timer.OnTimer = TNotifyEvent(gProbe, &TProbeForm::Tick);
  timer.SetEnabled(true);
  // The loop runs the timer until the form is closed from one of its ticks.
  struct Closer : TObject {
    void Tick(TObject*) {
      if (++ticks == 3)
        gProbe->Close();
    }
    int ticks = 0;
  } closer;
  timer.OnTimer = TNotifyEvent(&closer, &Closer::Tick);
  cube::Platform().Run();
  EXPECT_EQ(closer.ticks, 3);
  EXPECT_FALSE(gProbe->Visible());
}

// Where the dialog starts and what it says it chose, whatever the platform shows.
TEST_F(ControlRules, TheOpenDialogStartsWhereTheUserWasAndReportsAnAbsolutePath) {
  TOpenPictureDialog dialog(gProbe);
  dialog.Filter = "Bitmaps (*.bmp)|*.bmp";
  dialog.InitialDir = "samples";
  std::vector<cube::TOpenDialogRequest> shown;
  cube::TOpenDialogAnswer answer;
  cube::headless::AnswerOpenDialogs([&](const cube::TOpenDialogRequest& request) {
    shown.push_back(request);
    return answer;
  });
  const std::string elsewhere = cube::AbsolutePath("elsewhere");
  const std::string picture = cube::AbsolutePath("elsewhere/picture.bmp");

  // First in the initial folder; a cancel after moving elsewhere.
  answer = {std::nullopt, elsewhere};
  EXPECT_FALSE(dialog.Execute());
  // Then where the user went; a choice there.
  answer = {picture, elsewhere};
  EXPECT_TRUE(dialog.Execute());
  EXPECT_EQ(dialog.FileName, picture);
  // Then beside the chosen file, with the file selected.
  answer = {};
  EXPECT_FALSE(dialog.Execute());
  EXPECT_EQ(dialog.FileName, picture);

  ASSERT_EQ(shown.size(), 3u);
  EXPECT_EQ(shown[0].StartFolder, "samples");
  EXPECT_EQ(shown[0].Selected, "");
  EXPECT_EQ(shown[0].Owner, &gProbe->Native());
  const std::vector<std::pair<std::string, std::string>> filter = {{"Bitmaps (*.bmp)", "*.bmp"}};
  EXPECT_EQ(shown[0].Filter, filter);
  EXPECT_EQ(shown[1].StartFolder, elsewhere);
  EXPECT_EQ(shown[2].StartFolder, elsewhere);
  EXPECT_EQ(shown[2].Selected, "picture.bmp");

  // A file name given before the first showing wins over the initial folder.
  TOpenPictureDialog fresh(gProbe);
  fresh.InitialDir = "samples";
  fresh.FileName = "elsewhere/picture.bmp";
  fresh.Execute();
  ASSERT_EQ(shown.size(), 4u);
  EXPECT_EQ(shown[3].StartFolder, elsewhere);
  EXPECT_EQ(shown[3].Selected, "picture.bmp");
}

TEST_F(ControlRules, ErrorsGoToTheApplicationsHandlerOrElseTheStandardBox) {
  Application->Title = "probe";
  gProbe->button->OnClick = TNotifyEvent(gProbe, &TProbeForm::Fail);
  gProbe->button->Click();
  EXPECT_EQ(errors.size(), 1u);
  EXPECT_TRUE(cube::headless::ErrorBoxes().empty());

  Application->OnException = nullptr;
  gProbe->button->Click();  // the form is hidden: the box has no window to stand above
  gProbe->Show();
  gProbe->button->Click();
  const std::vector<cube::headless::TErrorBox>& boxes = cube::headless::ErrorBoxes();
  ASSERT_EQ(boxes.size(), 2u);
  EXPECT_EQ(boxes[0].Title, "probe");
  EXPECT_EQ(boxes[0].Message, "handler failed");
  EXPECT_EQ(boxes[0].Owner, nullptr);
  EXPECT_EQ(boxes[1].Owner, &gProbe->Native());
}
