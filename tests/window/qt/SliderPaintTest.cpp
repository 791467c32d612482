// What the sliders look like on screen after the user and the timer have moved them: exactly what
// a new slider at the same place, size and position looks like, with no trace of old thumbs.
#include <QMouseEvent>

#include "QtFormFixture.h"

namespace {

// The block of the window's shown pixels that covers Widget (in device pixels).
QImage ShownPart(QWidget* widget) {
  const QImage shown = ShownOnScreen(widget->window());
  const qreal ratio = shown.devicePixelRatio();
  const QRect logical(widget->mapTo(widget->window(), QPoint(0, 0)), widget->size());
  const QRect device(QPoint(qRound(logical.left() * ratio), qRound(logical.top() * ratio)),
                     QPoint(qRound((logical.right() + 1) * ratio) - 1,
                            qRound((logical.bottom() + 1) * ratio) - 1));
  return shown.copy(device);
}

void Drag(cube::TTrackBarSlider* slider, int distance) {
  const QPoint grab = slider->HandleRect().center();
  QTest::mousePress(slider, Qt::LeftButton, {}, grab);
  for (int step = 1; step <= 4; ++step) {
    const QPointF to = grab + QPoint(distance * step / 4, 0);
    QMouseEvent move(QEvent::MouseMove, to, slider->mapToGlobal(to), Qt::NoButton, Qt::LeftButton,
                     Qt::NoModifier);
    QApplication::sendEvent(slider, &move);
  }
  QTest::mouseRelease(slider, Qt::LeftButton, {}, grab + QPoint(distance, 0));
}

// A new slider of the same kind, range, position, place and focus takes the old one's place in
// the stacking order, and is shown the ordinary way.
QImage FreshLook(TTrackBar* original) {
  cube::TTrackBarSlider* old = cube::SliderOf(*original);
  cube::TTrackBarSlider fresh(old->parentWidget());
  fresh.setTickPosition(old->tickPosition());
  fresh.setTickInterval(old->tickInterval());
  fresh.setRange(old->minimum(), old->maximum());
  fresh.setValue(old->value());
  fresh.setGeometry(old->geometry());
  fresh.setFocusPolicy(old->focusPolicy());
  const bool focused = old->hasFocus();
  fresh.stackUnder(old);
  fresh.show();
  old->hide();
  if (focused)
    fresh.setFocus();
  QApplication::processEvents();
  const QImage look = ShownPart(&fresh);
  old->show();
  return look;
}

}  // namespace

TEST_F(QtFormTest, SlidersLookFreshAfterDragsKeysAndTicks) {
  Drag(cube::SliderOf(*Form1->XTrackBar), 120);
  Drag(cube::SliderOf(*Form1->YTrackBar), 60);
  Drag(cube::SliderOf(*Form1->ZTrackBar), -30);
  QTest::keyClick(cube::WidgetOf(*Form1->YTrackBar), Qt::Key_PageUp);
  QTest::keyClick(cube::WidgetOf(*Form1->ZTrackBar), Qt::Key_Right);
  Form1->CheckBox1->Click();
  for (int tick = 0; tick < 20; ++tick)
    Form1->Timer1Timer(Form1->Timer1);
  Form1->CheckBox1->Click();
  QTest::keyClick(cube::WidgetOf(*Form1->XTrackBar), Qt::Key_Left);
  QApplication::processEvents();

  const std::pair<const char*, TTrackBar*> sliders[] = {{"X", Form1->XTrackBar},
                                                        {"Y", Form1->YTrackBar},
                                                        {"Z", Form1->ZTrackBar},
                                                        {"W", Form1->WTrackBar},
                                                        {"H", Form1->HTrackBar}};
  for (const auto& [name, slider] : sliders) {
    SCOPED_TRACE(name);
    const QImage shown = ShownPart(cube::WidgetOf(*slider));
    ASSERT_FALSE(shown.isNull());
    const QImage fresh = FreshLook(slider);
    ASSERT_EQ(shown.size(), fresh.size());
    int differing = 0;
    for (int y = 0; y < shown.height(); ++y)
      for (int x = 0; x < shown.width(); ++x)
        differing += (shown.pixel(x, y) & 0xFFFFFF) != (fresh.pixel(x, y) & 0xFFFFFF);
    EXPECT_EQ(differing, 0) << "pixels that differ from a new slider's";
  }
}
