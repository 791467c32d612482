#include "platform/qt/TrackBar.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QSignalBlocker>
#include <QStyle>
#include <QStyleOptionSlider>
#include <QStylePainter>

#include <algorithm>

#include "platform/qt/EventDispatch.h"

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

TTrackBar::TTrackBar(TForm* AOwner)
    : TControl(AOwner, new cube::TTrackBarSlider(AOwner->Widget())) {
  cube::TTrackBarSlider* slider = Slider();
  slider->setSingleStep(1);
  slider->setPageStep(2);
  slider->setTickPosition(QSlider::TicksBelow);
  slider->setTickInterval(1);
  slider->setFocusPolicy(Qt::StrongFocus);
  ShowPosition();
  // Every step the user makes notifies, whether or not the position moved; at that moment the
  // slider already shows the step's position.
  QObject::connect(slider, &QAbstractSlider::actionTriggered, slider,
                   [this](int) { UserScrolled(); });
  slider->OnGestureEnd = [this] { UserScrolled(); };
}

void TTrackBar::ShowPosition() {
  const QSignalBlocker quiet(Slider());
  Slider()->setRange(FMin, FMax);
  Slider()->setValue(FPosition);
}

void TTrackBar::UserScrolled() {
  FPosition = std::clamp(Slider()->sliderPosition(), FMin, FMax);
  cube::DispatchEvent([this] { OnChange(this); });
}

void TTrackBar::SetMax(int Value) {
  if (Value < FMin)
    return;
  FMax = Value;
  const int clamped = std::min(FPosition, FMax);
  const bool moved = clamped != FPosition;
  FPosition = clamped;
  ShowPosition();
  if (moved)
    OnChange(this);
}

void TTrackBar::SetPosition(int Value) {
  const int clamped = std::clamp(Value, FMin, FMax);
  if (clamped == FPosition)
    return;
  FPosition = clamped;
  ShowPosition();
  OnChange(this);
}
