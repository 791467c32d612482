// The platform objects on their own: form creation order, slider rules, check box and timer
// behaviour, and the window's device context.
#include <gtest/gtest.h>

#include <QTest>

#include <new>

#include "FormFixture.h"
#include "window/Application.h"
#include "window/CheckBox.h"
#include "window/Form.h"
#include "window/Timer.h"
#include "window/TrackBar.h"

namespace {

// Declared ahead so that gProbe can exist before the class and the constructor can compare it with
// this.
class ProbeForm;
ProbeForm* gProbe = nullptr;

// Records what creation could see and which handlers ran, in order.
class ProbeForm : public TForm {
 public:
  explicit ProbeForm(TComponent* AOwner) : TForm(AOwner) {
    // True only if CreateForm stored the new form in the reference before running this
    // constructor.
    referenceDuringConstruction = gProbe == this;
    track = new TTrackBar(this);
    track->SetBounds(0, 60, 100, 20);
    box = new TCheckBox(this, "Box");
    box->SetBounds(0, 80, 100, 20);
    // Bound last, after both components exist; Created records whether CreateForm runs it only
    // after construction.
    OnCreate = TNotifyEvent(this, &ProbeForm::Created);
  }
  void Created(TObject*) { componentsAtCreate = track != nullptr && box != nullptr; }
  // Each change appends "change N;" with the slider's position at notification time.
  void Changed(TObject*) { log += "change " + std::to_string(track->Position()) + ";"; }
  void Clicked(TObject*) { log += box->Checked() ? "checked;" : "unchecked;"; }
  void Tick(TObject*) { ++ticks; }

  bool referenceDuringConstruction = false;
  bool componentsAtCreate = false;
  TTrackBar* track = nullptr;
  TCheckBox* box = nullptr;
  std::string log;
  int ticks = 0;
};

class FailingForm : public TForm {
 public:
  explicit FailingForm(TComponent* AOwner) : TForm(AOwner) {
    OnCreate = TNotifyEvent(this, &FailingForm::Created);
  }
  void Created(TObject*) { throw std::runtime_error("Out of memory"); }
};

// Runs out of memory: the report is the system's words, not the library's type name.
class StarvedForm : public TForm {
 public:
  explicit StarvedForm(TComponent* AOwner) : TForm(AOwner) {
    OnCreate = TNotifyEvent(this, &StarvedForm::Created);
  }
  // Reported as "Out of memory", the same text as FailingForm's runtime_error, not the library
  // type's name.
  void Created(TObject*) { throw std::bad_alloc(); }
};

// Fails with something that is not a std::exception, in its creation handler or already while
// it is being built.
template <bool kInConstructor>
class OddlyFailingForm : public TForm {
 public:
  explicit OddlyFailingForm(TComponent* AOwner) : TForm(AOwner) {
    // With kInConstructor set, the throw happens before OnCreate is bound, so the handler never
    // runs.
    if (kInConstructor)
      throw 42;
    OnCreate = TNotifyEvent(this, &OddlyFailingForm::Created);
  }
  void Created(TObject*) { throw 42; }
};

struct PlatformTest : ::testing::Test {
  void SetUp() override {
    Application->OnException = [this](const std::string& m) { errors.push_back(m); };
    Application->CreateForm(gProbe);
    ASSERT_NE(gProbe, nullptr);
    // Bound after creation, so changes made while the form was built are never logged.
    gProbe->track->OnChange = TNotifyEvent(gProbe, &ProbeForm::Changed);
  }
  void TearDown() override {
    // Cleared so the next test's constructor check sees a fresh reference.
    delete gProbe;
    gProbe = nullptr;
    Application->OnException = nullptr;
  }
  std::vector<std::string> errors;
};

}  // namespace

TEST_F(PlatformTest, FormReferenceIsSetBeforeConstructionAndCreateRunsLast) {
  EXPECT_TRUE(gProbe->referenceDuringConstruction);
  EXPECT_TRUE(gProbe->componentsAtCreate);
}

TEST_F(PlatformTest, AFormWhoseCreationFailsIsReportedAndGone) {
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
  // One entry per CreateForm call above, in call order; each failed form also leaves its reference
  // null.
  const std::vector<std::string> expected = {"Out of memory", "Unknown exception",
                                             "Unknown exception", "Out of memory"};
  EXPECT_EQ(errors, expected);
}

TEST_F(PlatformTest, TrackBarRules) {
  TTrackBar* t = gProbe->track;
  EXPECT_EQ(t->Max(), 10);  // the slider's own default until a layout says otherwise
  // Traced: 4 logs "change 4"; the repeated 4 changes nothing; 99 clamps to the default maximum
  // 10; a maximum of 6 pulls 10 down to 6; 8 leaves 6 in place.
  t->SetPosition(4);
  t->SetPosition(4);
  t->SetPosition(99);
  t->SetMax(-3);  // below the minimum: ignored
  t->SetMax(6);   // clamps the position: one notification
  t->SetMax(8);   // does not move it: none
  EXPECT_EQ(gProbe->log, "change 4;change 10;change 6;");
  EXPECT_EQ(t->Max(), 8);

  // An emptied binding: the slider still moves and keeps its position.
  t->OnChange = TNotifyEvent();
  t->SetPosition(2);
  // The native slider moves one line step, from 2 to 3, and the window layer's position follows
  // even with no handler bound.
  QTest::keyClick(cube::WidgetOf(*t), Qt::Key_Right);
  EXPECT_EQ(t->Position(), 3);
  EXPECT_EQ(gProbe->log, "change 4;change 10;change 6;");
  EXPECT_EQ(cube::SliderOf(*t)->value(), 3);
}

TEST_F(PlatformTest, ANotificationRaisedByTheProgramRunsBeforeTheSetterReturns) {
  gProbe->track->OnChange = TNotifyEvent(gProbe, &ProbeForm::Changed);
  gProbe->track->SetPosition(5);
  EXPECT_EQ(gProbe->log, "change 5;");
}

TEST_F(PlatformTest, CheckBoxClickRunsAfterTheStateChanged) {
  gProbe->box->OnClick = TNotifyEvent(gProbe, &ProbeForm::Clicked);
  // Click toggles to checked, the mouse click toggles back, the first SetChecked(true) checks it,
  // and the repeated one changes nothing, so it logs nothing.
  gProbe->box->Click();
  QTest::mouseClick(cube::WidgetOf(*gProbe->box), Qt::LeftButton, {},
                    QPoint(5, cube::WidgetOf(*gProbe->box)->height() / 2));
  gProbe->box->SetChecked(true);
  gProbe->box->SetChecked(true);
  EXPECT_EQ(gProbe->log, "checked;unchecked;checked;");
}

TEST_F(PlatformTest, TimerTicksOnlyWhileEnabled) {
  TTimer timer(nullptr);
  timer.OnTimer = TNotifyEvent(gProbe, &ProbeForm::Tick);
  timer.SetInterval(40);
  EXPECT_FALSE(timer.Enabled());
  // 120 ms covers three 40 ms intervals, so a disabled timer that ticked would show up here.
  EXPECT_FALSE(QTest::qWaitFor([] { return gProbe->ticks > 0; }, 120));
  timer.SetEnabled(true);
  EXPECT_TRUE(QTest::qWaitFor([] { return gProbe->ticks >= 3; }, 5000));
  timer.SetEnabled(false);
  const int ticks = gProbe->ticks;
  EXPECT_FALSE(QTest::qWaitFor([&] { return gProbe->ticks != ticks; }, 120));
}

TEST_F(PlatformTest, WindowDeviceContextShowsPixelsOnlyOnAVisibleWindow) {
  // A 2 x 2 block: with a stride of 8 bytes, each row holds two 32-bit pixels.
  uint32_t pixels[4] = {0x00FF0000, 0x0000FF00, 0x000000FF, 0x00123456};
  gProbe->SetClientSize(100, 100);
  cube::HDC dc = gProbe->Canvas()->Handle();
  dc->PutPixels(0, 0, 2, 2, pixels, 8);  // hidden: shows nothing
  gProbe->Show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(cube::WidgetOf(*gProbe)));
  dc->PutPixels(3, 4, 2, 2, pixels, 8);
  const QImage shown = ShownOnScreen(cube::WidgetOf(*gProbe));
  ASSERT_FALSE(shown.isNull());
  // Alpha is masked off; (3, 4) receives the first input pixel and (4, 5) the last.
  EXPECT_EQ(shown.pixel(3, 4) & 0xFFFFFF, 0xFF0000u);
  EXPECT_EQ(shown.pixel(4, 5) & 0xFFFFFF, 0x123456u);
  EXPECT_EQ(gProbe->PresentedFrames(), 2);
}
