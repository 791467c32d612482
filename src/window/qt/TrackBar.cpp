#include <QKeyEvent>
#include <QMouseEvent>
#include <QSignalBlocker>
#include <QStyle>
#include <QStyleOptionSlider>
#include <QStylePainter>

#include <algorithm>

#include "window/TrackBar.h"
#include "window/qt/NativeControls.h"
#include "window/qt/TrackBarSlider.h"
#include "window/qt/Widgets.h"

namespace {

bool IsScrollKey(int key) {
  switch (key) {
    case Qt::Key_Left:
    case Qt::Key_Right:
    case Qt::Key_Up:
    case Qt::Key_Down:
    case Qt::Key_PageUp:
    case Qt::Key_PageDown:
    case Qt::Key_Home:
    case Qt::Key_End:
      return true;
    default:
      return false;
  }
}

}  // namespace

QRect cube::TTrackBarSlider::HandleRect() const {
  QStyleOptionSlider option;
  initStyleOption(&option);
  return style()->subControlRect(QStyle::CC_Slider, &option, QStyle::SC_SliderHandle, this);
}

// As the toolkit paints a slider, but the ticks on their own: painted together with the groove,
// they take the groove's highlight colour whenever the style has just drawn that groove afresh
// rather than from its cache, so two equal sliders could differ.
void cube::TTrackBarSlider::paintEvent(QPaintEvent*) {
  QStylePainter painter(this);
  QStyleOptionSlider option;
  initStyleOption(&option);
  if (tickPosition() != QSlider::NoTicks) {
    option.subControls = QStyle::SC_SliderTickmarks;
    painter.drawComplexControl(QStyle::CC_Slider, option);
  }
  option.subControls = QStyle::SC_SliderGroove | QStyle::SC_SliderHandle;
  painter.drawComplexControl(QStyle::CC_Slider, option);
}

void cube::TTrackBarSlider::keyReleaseEvent(QKeyEvent* Event) {
  QSlider::keyReleaseEvent(Event);
  if (!Event->isAutoRepeat() && IsScrollKey(Event->key()) && OnGestureEnd)
    OnGestureEnd();
}

void cube::TTrackBarSlider::mousePressEvent(QMouseEvent* Event) {
  FPressed = true;
  QSlider::mousePressEvent(Event);
}

void cube::TTrackBarSlider::mouseReleaseEvent(QMouseEvent* Event) {
  QSlider::mouseReleaseEvent(Event);
  if (FPressed && OnGestureEnd) {
    FPressed = false;
    OnGestureEnd();
  }
}

namespace cube {

TQtTrackBar::TQtTrackBar(TTrackBar& Owner, QWidget* Form)
    : TQtControlWidget(new TTrackBarSlider(Form)) {
  TTrackBarSlider* slider = Slider();
  slider->setSingleStep(Owner.LineSize());
  slider->setPageStep(Owner.PageSize());
  slider->setTickPosition(QSlider::TicksBelow);
  slider->setTickInterval(1);
  slider->setFocusPolicy(Qt::StrongFocus);
  // Every step the user makes notifies, whether or not the position moved; at that moment the
  // slider already shows the step's position.
  QObject::connect(slider, &QAbstractSlider::actionTriggered, slider,
                   [&Owner, slider](int) { Owner.UserScrolled(slider->sliderPosition()); });
  slider->OnGestureEnd = [&Owner, slider] { Owner.UserScrolled(slider->sliderPosition()); };
}

TTrackBarSlider* TQtTrackBar::Slider() const {
  return static_cast<TTrackBarSlider*>(Widget());
}

void TQtTrackBar::ShowPosition(int Min, int Max, int Position) {
  TTrackBarSlider* slider = Slider();
  const QSignalBlocker quiet(slider);
  slider->setRange(Min, Max);
  slider->setValue(Position);
}

TTrackBarSlider* SliderOf(const TTrackBar& TrackBar) {
  return static_cast<const TQtTrackBar&>(TrackBar.Native()).Slider();
}

}  // namespace cube
