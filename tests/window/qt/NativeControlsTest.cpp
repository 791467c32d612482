// The toolkit's controls on their own: a key moves the slider's widget and the stored position
// alike, a click checks the box before OnClick runs, the toolkit's timer ticks only while
// enabled, and the window's device context shows pixels only on a visible window.
#include <gtest/gtest.h>

#include <QTest>

#include "QtFormFixture.h"
#include "support/ProbeForm.h"
#include "window/Application.h"
#include "window/CheckBox.h"
#include "window/Form.h"
#include "window/Timer.h"
#include "window/TrackBar.h"

namespace {

struct PlatformTest : ::testing::Test {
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
  }
  std::vector<std::string> errors;
};

}  // namespace

TEST_F(PlatformTest, TrackBarKeysMoveTheWidgetAndThePosition) {
  TTrackBar* t = gProbe->track;
  // What the program sets, the widget shows, range and all.
  t->SetMax(8);
  t->SetPosition(6);
  EXPECT_EQ(cube::SliderOf(*t)->maximum(), 8);
  EXPECT_EQ(cube::SliderOf(*t)->value(), 6);
  // One key press is one scroll step and one notification; its release ends the gesture.
  QTest::keyPress(cube::WidgetOf(*t), Qt::Key_Left);
  EXPECT_EQ(gProbe->log, "change 6;change 5;");
  QTest::keyRelease(cube::WidgetOf(*t), Qt::Key_Left);
  EXPECT_EQ(gProbe->log, "change 6;change 5;change 5;");

  // An emptied binding: the slider still moves and keeps its position.
  t->OnChange = TNotifyEvent();
  t->SetPosition(2);
  QTest::keyClick(cube::WidgetOf(*t), Qt::Key_Right);
  EXPECT_EQ(t->Position(), 3);
  EXPECT_EQ(gProbe->log, "change 6;change 5;change 5;");
  EXPECT_EQ(cube::SliderOf(*t)->value(), 3);
}

TEST_F(PlatformTest, CheckBoxClickRunsAfterTheStateChanged) {
  gProbe->box->OnClick = TNotifyEvent(gProbe, &TProbeForm::Clicked);
  gProbe->box->Click();
  QTest::mouseClick(cube::WidgetOf(*gProbe->box), Qt::LeftButton, {},
                    QPoint(5, cube::WidgetOf(*gProbe->box)->height() / 2));
  gProbe->box->SetChecked(true);
  gProbe->box->SetChecked(true);
  EXPECT_EQ(gProbe->log, "checked;unchecked;checked;");
}

TEST_F(PlatformTest, TimerTicksOnlyWhileEnabled) {
  TTimer timer(nullptr);
  timer.OnTimer = TNotifyEvent(gProbe, &TProbeForm::Tick);
  timer.SetInterval(40);
  EXPECT_FALSE(timer.Enabled());
  EXPECT_FALSE(QTest::qWaitFor([] { return gProbe->ticks > 0; }, 120));
  timer.SetEnabled(true);
  EXPECT_TRUE(QTest::qWaitFor([] { return gProbe->ticks >= 3; }, 5000));
  timer.SetEnabled(false);
  const int ticks = gProbe->ticks;
  EXPECT_FALSE(QTest::qWaitFor([&] { return gProbe->ticks != ticks; }, 120));
}

TEST_F(PlatformTest, WindowDeviceContextShowsPixelsOnlyOnAVisibleWindow) {
  uint32_t pixels[4] = {0x00FF0000, 0x0000FF00, 0x000000FF, 0x00123456};
  gProbe->SetClientSize(100, 100);
  cube::HDC dc = gProbe->Canvas()->Handle();
  dc->PutPixels(0, 0, 2, 2, pixels, 8);  // hidden: shows nothing
  gProbe->Show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(cube::WidgetOf(*gProbe)));
  dc->PutPixels(3, 4, 2, 2, pixels, 8);
  const QImage shown = ShownOnScreen(cube::WidgetOf(*gProbe));
  ASSERT_FALSE(shown.isNull());
  EXPECT_EQ(shown.pixel(3, 4) & 0xFFFFFF, 0xFF0000u);
  EXPECT_EQ(shown.pixel(4, 5) & 0xFFFFFF, 0x123456u);
  EXPECT_EQ(gProbe->PresentedFrames(), 2);
}
