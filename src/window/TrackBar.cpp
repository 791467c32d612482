/*
 * Holds a slider's range and position and has the native slider show them. Program setters notify
 * directly and only on a change, while each UserScrolled report notifies through DispatchEvent.
 */
#include "window/TrackBar.h"

#include <algorithm>

#include "window/EventDispatch.h"
#include "window/Platform.h"

TTrackBar::TTrackBar(TForm* AOwner)
    : TControl(AOwner), FNative(cube::Platform().MakeTrackBar(*this, AOwner->Native())) {
  Adopt(*FNative);
  // The native slider starts out showing 0 .. 10 at 0, without notifying.
  ShowPosition();
}

TTrackBar::~TTrackBar() = default;

void TTrackBar::UserScrolled(int ShownPosition) {
  FPosition = std::clamp(ShownPosition, FMin, FMax);
  cube::DispatchEvent([this] { OnChange(this); });
}

void TTrackBar::SetMax(int Value) {
  if (Value < FMin)
    return;
  FMax = Value;
  // Example: Max 10 at position 8, SetMax(5) stores 5, shows it and notifies; SetMax(12) only
  // shows the new range.
  const int clamped = std::min(FPosition, FMax);
  const bool moved = clamped != FPosition;
  FPosition = clamped;
  ShowPosition();
  if (moved)
    OnChange(this);
}

void TTrackBar::SetPosition(int Value) {
  const int clamped = std::clamp(Value, FMin, FMax);
  if (clamped == FPosition)
    return;
  FPosition = clamped;
  ShowPosition();
  OnChange(this);
}

void TTrackBar::ShowPosition() {
  FNative->ShowPosition(FMin, FMax, FPosition);
}
