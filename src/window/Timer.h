// TTimer: calls OnTimer on the GUI thread about once per Interval while enabled. A tick that
// falls due while the thread is busy is delivered once it is free; ticks never pile up.
#pragma once

#include <memory>

#include "window/Object.h"

namespace cube {
class TTimerPeer;
}  // namespace cube

class TTimer : public TComponent {
 public:
  explicit TTimer(TComponent* AOwner);
  ~TTimer() override;

  bool Enabled() const { return FEnabled; }
  // Raises EOutOfResources if the system cannot supply a timer; the timer then stays off.
  void SetEnabled(bool Value);
  int Interval() const { return FInterval; }
  void SetInterval(int Milliseconds);

  TNotifyEvent OnTimer;

  cube::TTimerPeer& Peer() const { return *FPeer; }

 private:
  std::unique_ptr<cube::TTimerPeer> FPeer;
  bool FEnabled = false;
  int FInterval = 1000;
};
