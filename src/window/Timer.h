// TTimer: calls OnTimer on the GUI thread about once per Interval while enabled. A tick that
// falls due while the thread is busy is delivered once it is free; ticks never pile up.
#pragma once

#include <memory>

#include "window/Object.h"

namespace cube {
class TNativeTimer;
}  // namespace cube

class TTimer : public TComponent {
 public:
  explicit TTimer(TComponent* AOwner);
  ~TTimer() override;

  bool Enabled() const { return FEnabled; }
  // Raises EOutOfResources if the system cannot supply a timer; the timer then stays off.
  void SetEnabled(bool Value);
  int Interval() const { return FInterval; }
  // Takes effect at once on a running timer.
  void SetInterval(int Milliseconds);

  TNotifyEvent OnTimer;

  // What the native timer reports when a tick is due.
  void Tick();

 private:
  std::unique_ptr<cube::TNativeTimer> FNative;
  bool FEnabled = false;
  int FInterval = 1000;
};
