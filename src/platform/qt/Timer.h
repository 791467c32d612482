// TTimer: calls OnTimer on the GUI thread about once per Interval while enabled. A tick that
// falls due while the thread is busy is delivered once it is free; ticks never pile up.
#pragma once

#include <QTimer>

#include "platform/qt/Object.h"

class TTimer : public TComponent {
 public:
  explicit TTimer(TComponent* AOwner);

  bool Enabled() const { return FEnabled; }
  // Raises EOutOfResources if the system cannot supply a timer; the timer then stays off.
  void SetEnabled(bool Value);
  int Interval() const { return FTimer.interval(); }
  void SetInterval(int Milliseconds);

  TNotifyEvent OnTimer;

 private:
  QTimer FTimer;
  bool FEnabled = false;
};
