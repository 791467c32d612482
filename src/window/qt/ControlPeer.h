// A control's widget on the form's client area, released with the control.
#pragma once

#include <QWidget>

namespace cube {

class TControlPeer {
 public:
  explicit TControlPeer(QWidget* Widget) : FWidget(Widget) {}
  ~TControlPeer() { delete FWidget; }
  TControlPeer(const TControlPeer&) = delete;
  TControlPeer& operator=(const TControlPeer&) = delete;

  QWidget* Widget() const { return FWidget; }

 private:
  QWidget* FWidget;
};

}  // namespace cube
