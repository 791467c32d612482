/*
 * Keeps a timer's enabled state and interval and mirrors them on the platform's native timer,
 * whose Tick calls hand OnTimer to DispatchEvent only while the timer is enabled.
 */
#include "window/Timer.h"

#include "gdi/OutOfResources.h"
#include "window/EventDispatch.h"
#include "window/Platform.h"

TTimer::TTimer(TComponent* AOwner)
    : TComponent(AOwner), FNative(cube::Platform().MakeTimer(*this)) {}

TTimer::~TTimer() {
  if (FEnabled)
    FNative->Stop();
}

void TTimer::SetEnabled(bool Value) {
  if (Value == FEnabled)
    return;
  if (!Value) {
    FNative->Stop();
    FEnabled = false;
    return;
  }
  if (!FNative->Start(FInterval))
    throw EOutOfResources("Not enough timers available");
  FEnabled = true;
}

void TTimer::SetInterval(int Milliseconds) {
  FInterval = Milliseconds;
  // A failed restart of a running timer leaves it off, so FEnabled drops before the throw;
  // FInterval keeps the new value either way, and a stopped timer only stores it.
  if (FEnabled && !FNative->Start(FInterval)) {
    FEnabled = false;
    throw EOutOfResources("Not enough timers available");
  }
}

void TTimer::Tick() {
  // A tick that comes after the program turned the timer off is not delivered.
  if (FEnabled)
    cube::DispatchEvent([this] { OnTimer(this); });
}
