#include "window/TrackBar.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QSignalBlocker>
#include <QStyle>
#include <QStyleOptionSlider>
#include <QStylePainter>

#include <algorithm>

#include "window/Form.h"
#include "window/qt/ControlPeer.h"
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

cube::TTrackBarSlider* cube::SliderOf(const TTrackBar& TrackBar) {
  return static_cast<TTrackBarSlider*>(WidgetOf(TrackBar));
}

TTrackBar::TTrackBar(TForm* AOwner)
    : TControl(AOwner, std::make_unique<cube::TControlPeer>(
                           new cube::TTrackBarSlider(cube::WidgetOf(*AOwner)))) {
  cube::TTrackBarSlider* slider = cube::SliderOf(*this);
  slider->setSingleStep(1);
  slider->setPageStep(2);
  slider->setTickPosition(QSlider::TicksBelow);
  slider->setTickInterval(1);
  slider->setFocusPolicy(Qt::StrongFocus);
  ShowPosition();
  // Every step the user makes notifies, whether or not the position moved; at that moment the
  // slider already shows the step's position.
  QObject::connect(slider, &QAbstractSlider::actionTriggered, slider,
                   [this, slider](int) { UserScrolled(slider->sliderPosition()); });
  slider->OnGestureEnd = [this, slider] { UserScrolled(slider->sliderPosition()); };
}

void TTrackBar::ShowPosition() {
  cube::TTrackBarSlider* slider = cube::SliderOf(*this);
  const QSignalBlocker quiet(slider);
  slider->setRange(FMin, FMax);
  slider->setValue(FPosition);
}

int TTrackBar::LineSize() const {
  return cube::SliderOf(*this)->singleStep();
}

int TTrackBar::PageSize() const {
  return cube::SliderOf(*this)->pageStep();
}
