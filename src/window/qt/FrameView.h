// The frame area's own native window, which the toolkit never paints: frames are put into it
// directly, so that nothing the toolkit paints and flushes for the rest of the window can cover
// them, and nothing else is painted with them. When the window system asks for its contents
// again, it says so.
#pragma once

#include <QWidget>

#include <functional>

namespace cube {

class TFrameView final : public QWidget {
 public:
  explicit TFrameView(QWidget* Parent);

  // Runs whenever the window must be painted again.
  std::function<void()> OnExposed;

  // No painter ever draws here.
  QPaintEngine* paintEngine() const override { return nullptr; }

 protected:
  void paintEvent(QPaintEvent* Event) override;
};

}  // namespace cube
