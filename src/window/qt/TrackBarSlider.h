// The slider widget behind a track bar: a horizontal slider that reports the end of a key or
// mouse gesture, which QSlider does not.
#pragma once

#include <QSlider>

#include <functional>

namespace cube {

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
