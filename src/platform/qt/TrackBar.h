// TTrackBar: a horizontal slider with a tick at every step. Positions set by the program notify
// only when they change; user input notifies on every scroll step and once more when the gesture
// ends.
#pragma once

#include <QSlider>

#include <functional>

#include "platform/qt/Control.h"

namespace cube {

// The slider widget: reports the end of a key or mouse gesture, which QSlider does not.
class TTrackBarSlider final : public QSlider {
 public:
  explicit TTrackBarSlider(QWidget* Parent) : QSlider(Qt::Horizontal, Parent) {}
  std::function<void()> OnGestureEnd;
  // Where the thumb is drawn, in the slider's own pixels.
  QRect HandleRect() const;

 protected:
  void paintEvent(QPaintEvent* Event) override;
  void keyReleaseEvent(QKeyEvent* Event) override;
  void mousePressEvent(QMouseEvent* Event) override;
  void mouseReleaseEvent(QMouseEvent* Event) override;

 private:
  bool FPressed = false;
};

}  // namespace cube

class TTrackBar : public TControl {
 public:
  explicit TTrackBar(TForm* AOwner);

  int Min() const { return FMin; }
  int Max() const { return FMax; }
  int Position() const { return FPosition; }
  // Ignored below Min; otherwise the position is clamped into the new range, notifying only if
  // that moves it.
  void SetMax(int Value);
  // Clamped into Min .. Max; if the stored position changes, OnChange runs before this returns.
  void SetPosition(int Value);

  cube::TTrackBarSlider* Slider() const { return static_cast<cube::TTrackBarSlider*>(Widget()); }
  int LineSize() const { return Slider()->singleStep(); }
  int PageSize() const { return Slider()->pageStep(); }

  // May be emptied and bound again at any time; while empty the slider still moves.
  TNotifyEvent OnChange;

 private:
  void ShowPosition();
  void UserScrolled();

  int FMin = 0;
  int FMax = 10;
  int FPosition = 0;
};
