// The controls as the toolkit's widgets report a user's work on them: keys, clicks, drags and the
// wheel on the sliders, the toolkit's timer, the wait cursor and the error box, each reaching the
// main window's handlers as the window layer's rules say.
#include <QApplication>
#include <QMessageBox>
#include <QTimer>
#include <QWheelEvent>
#include <QWindow>

#include "QtFormFixture.h"
#include "support/MainFormChecks.h"

using namespace cube;

TEST_F(QtFormTest, ArrowAndPageKeysNotifyPerStepAndAtTheEnd) {
  QWidget* slider = cube::WidgetOf(*Form1->XTrackBar);
  QTest::keyPress(slider, Qt::Key_Right);
  EXPECT_EQ(Form1->XTrackBar->Position(), 1);
  EXPECT_EQ(Frames(), 2);
  ExpectPresentedFrameShows(Pose(1, 0, 0));
  QTest::keyRelease(slider, Qt::Key_Right);
  EXPECT_EQ(Frames(), 3);  // the gesture's end, although nothing moved
  QTest::keyClick(slider, Qt::Key_PageUp);
  EXPECT_EQ(Form1->XTrackBar->Position(), 3);
  EXPECT_EQ(Frames(), 5);
  // At the minimum a step still notifies.
  QTest::keyClick(slider, Qt::Key_Home);
  QTest::keyClick(slider, Qt::Key_Left);
  EXPECT_EQ(Form1->XTrackBar->Position(), 0);
  EXPECT_EQ(Frames(), 9);
}

TEST_F(QtFormTest, ClickOnTheBarPagesAndDraggingFollowsTheThumb) {
  cube::TTrackBarSlider* slider = cube::SliderOf(*Form1->XTrackBar);
  // A click to the right of the thumb: one page step, then the end of the gesture.
  QTest::mouseClick(slider, Qt::LeftButton, {},
                    QPoint(slider->width() - 20, slider->HandleRect().center().y()));
  EXPECT_EQ(Form1->XTrackBar->Position(), 2);
  EXPECT_EQ(Frames(), 3);

  // A drag: one frame per position the thumb passes, and one more at the release.
  const QPoint grab = slider->HandleRect().center();
  QTest::mousePress(slider, Qt::LeftButton, {}, grab);
  int frames = Frames();
  int moves = 0;
  for (int dx = 20; dx <= 100; dx += 20) {
    QMouseEvent move(QEvent::MouseMove, QPointF(grab + QPoint(dx, 0)),
                     slider->mapToGlobal(QPointF(grab + QPoint(dx, 0))), Qt::NoButton,
                     Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(slider, &move);
    ++moves;
    EXPECT_EQ(Frames(), frames + moves) << "after move " << moves;
    ExpectPresentedFrameShows(Pose(Form1->XTrackBar->Position(), 0, 0));
  }
  const int dragged = Form1->XTrackBar->Position();
  EXPECT_GT(dragged, 20);
  QTest::mouseRelease(slider, Qt::LeftButton, {}, grab + QPoint(100, 0));
  EXPECT_EQ(Frames(), frames + moves + 1);
  EXPECT_EQ(Form1->XTrackBar->Position(), dragged);
}

TEST_F(QtFormTest, RunningTimerRendersOneFramePerTickAndStopsWithItsSwitch) {
  Form1->CheckBox1->Click();
  ASSERT_TRUE(QTest::qWaitFor([] { return Form1->XTrackBar->Position() >= 3; }, 5000));
  Form1->CheckBox1->Click();
  const int ticks = Form1->XTrackBar->Position();
  EXPECT_EQ(Frames(), 1 + ticks);
  EXPECT_EQ(Form1->YTrackBar->Position(), ticks);
  // Switched off: three intervals pass without a tick.
  EXPECT_FALSE(QTest::qWaitFor([&] { return Form1->XTrackBar->Position() != ticks; }, 120));
  EXPECT_EQ(Frames(), 1 + ticks);
}

// Every time the window's cursor turns into the wait cursor or back, with the texture's width at
// that moment: a load between the two shows as a new width at the second.
class CursorLog : public QObject {
 public:
  struct Change {
    bool waiting;  // the wait cursor, or else the window's own
    int32_t textureWidth;
    friend bool operator==(const Change&, const Change&) = default;
  };
  explicit CursorLog(QWidget* window) : FWindow(window) { window->installEventFilter(this); }
  ~CursorLog() override { FWindow->removeEventFilter(this); }
  bool eventFilter(QObject*, QEvent* event) override {
    // The toolkit may report one change more than once.
    if (event->type() == QEvent::CursorChange &&
        (changes.empty() || changes.back().waiting != Waiting(FWindow))) {
      changes.push_back({Waiting(FWindow), Texture->Width()});
    }
    return false;
  }
  static bool Waiting(QWidget* window) {
    return window->testAttribute(Qt::WA_SetCursor) && window->cursor().shape() == Qt::WaitCursor;
  }
  std::vector<Change> changes;

 private:
  QWidget* FWindow;
};

TEST_F(QtFormTest, TheWaitCursorShowsWhileAnImageLoadsAndGoesAfterwards) {
  QWidget* window = cube::WidgetOf(*Form1);
  std::vector<bool> waitingAtError;
  Application->OnException = [&](const std::string& message) {
    errors.push_back(message);
    waitingAtError.push_back(CursorLog::Waiting(window));
  };
  const Qt::CursorShape own = window->cursor().shape();
  CursorLog log(window);
  AnswerDialog(WriteTestBitmap("64x32.bmp", 64, 32));
  Form1->Open1->Click();
  using Change = CursorLog::Change;
  EXPECT_EQ(log.changes, (std::vector<Change>{{true, 0}, {false, 64}}));
  EXPECT_EQ(window->cursor().shape(), own);

  // A failed load gives the cursor back before the error is reported.
  log.changes.clear();
  AnswerDialog(WriteTestFile("truncated.bmp", {'B', 'M', 0, 0, 0}));
  Form1->Open1->Click();
  EXPECT_EQ(log.changes, (std::vector<Change>{{true, 64}, {false, 64}}));
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_EQ(waitingAtError, std::vector<bool>{false});

  // A cursor of the window's own is kept; a cancelled dialog loads nothing and changes nothing.
  window->setCursor(Qt::CrossCursor);
  log.changes.clear();
  AnswerDialog(WriteTestBitmap("8x8.bmp", 8, 8));
  Form1->Open1->Click();
  EXPECT_EQ(log.changes, (std::vector<Change>{{true, 64}, {false, 8}}));
  EXPECT_EQ(window->cursor().shape(), Qt::CrossCursor);
  log.changes.clear();
  AnswerDialog(std::nullopt);
  Form1->Open1->Click();
  EXPECT_TRUE(log.changes.empty());
}

// While "Open image" waits for the user (here its hook, which keeps events flowing as the modal
// dialog does), the spin timer's ticks still turn the cube.
TEST_F(QtFormTest, TimerTicksRenderWhileOpenImageWaitsForTheUser) {
  Form1->CheckBox1->Click();
  int ticksWhileWaiting = 0;
  TOpenPictureDialog::ExecuteHook = [&](TOpenPictureDialog&) -> std::optional<std::string> {
    const int before = Form1->XTrackBar->Position();
    EXPECT_TRUE(QTest::qWaitFor([&] { return Form1->XTrackBar->Position() >= before + 2; }, 5000));
    ticksWhileWaiting = Form1->XTrackBar->Position() - before;
    return std::nullopt;
  };
  const int framesBefore = Frames();
  Form1->Open1->Click();
  EXPECT_GE(ticksWhileWaiting, 2);
  // A frame per tick, and the one "Open image" renders after the cancel.
  EXPECT_EQ(Frames(), framesBefore + ticksWhileWaiting + 1);
  Form1->CheckBox1->Click();
}

// A wheel notch is one scroll step with no gesture to end: one notification, one frame, showing
// the slider's new position.
TEST_F(QtFormTest, AWheelNotchIsOneStepAndOneFrame) {
  Form1->XTrackBar->SetPosition(100);
  const int frames = Frames();
  QWheelEvent notch(QPointF(5, 5), QPointF(5, 5), QPoint(), QPoint(0, -120), Qt::NoButton,
                    Qt::NoModifier, Qt::NoScrollPhase, false);
  QApplication::sendEvent(cube::SliderOf(*Form1->XTrackBar), &notch);
  EXPECT_EQ(Frames(), frames + 1);
  ASSERT_NE(Form1->XTrackBar->Position(), 100);
  ExpectPresentedFrameShows(Pose(Form1->XTrackBar->Position(), 0, 0));
}

TEST_F(QtFormTest, AnErrorInAHandlerIsShownInTheStandardBoxAndTheProgramGoesOn) {
  Application->OnException = nullptr;  // the real box this time
  Application->Title = "cube";
  AnswerDialog(WriteTestFile("broken.bmp", {'B', 'M', 1, 2, 3}));
  QString text, title;
  QMessageBox::Icon icon = QMessageBox::NoIcon;
  QMessageBox::StandardButtons buttons;
  // Owned by the window and above it, which stays on top: a window manager would otherwise
  // be free to open the modal box hidden behind it.
  const QWindow* owner = nullptr;
  bool staysOnTop = false;
  QTimer::singleShot(50, [&] {
    if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
      text = box->text();
      title = box->windowTitle();
      icon = box->icon();
      buttons = box->standardButtons();
      owner = box->windowHandle()->transientParent();
      staysOnTop = box->windowFlags().testFlag(Qt::WindowStaysOnTopHint);
      box->accept();
    }
  });
  Form1->Open1->Click();
  EXPECT_EQ(text.toStdString(), "Bitmap image is not valid");
  EXPECT_EQ(title.toStdString(), "cube");
  EXPECT_EQ(icon, QMessageBox::Critical);
  EXPECT_EQ(buttons, QMessageBox::Ok);
  EXPECT_EQ(owner, cube::WidgetOf(*Form1)->windowHandle());
  EXPECT_TRUE(staysOnTop);
  // Still working.
  Form1->PerspClick(Form1);
  EXPECT_EQ(Frames(), 2);
}
