/*
 * Wraps a precise QTimer whose timeouts run OnTimer through DispatchEvent; enabling starts it, and
 * a start that fails raises EOutOfResources.
 */
#include "platform/qt/Timer.h"

#include "platform/Exceptions.h"
#include "platform/qt/EventDispatch.h"

TTimer::TTimer(TComponent* AOwner) : TComponent(AOwner) {
  FTimer.setTimerType(Qt::PreciseTimer);
  FTimer.setInterval(1000);
  QObject::connect(&FTimer, &QTimer::timeout, &FTimer,
                   [this] { cube::DispatchEvent([this] { OnTimer(this); }); });
}

void TTimer::SetEnabled(bool Value) {
  // An unchanged value returns at once, so enabling twice does not restart the interval.
  if (Value == FEnabled)
    return;
  if (!Value) {
    FTimer.stop();
    FEnabled = false;
    return;
  }
  FTimer.start();
  // An inactive timer after start means none could be had; FEnabled stays false.
  if (!FTimer.isActive())
    throw EOutOfResources("Not enough timers available");
  FEnabled = true;
}

void TTimer::SetInterval(int Milliseconds) {
  FTimer.setInterval(Milliseconds);
}
