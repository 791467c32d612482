// TTrackBar: a horizontal slider with a tick at every step. Positions set by the program notify
// only when they change; user input notifies on every scroll step and once more when the gesture
// ends.
#pragma once

#include <memory>

#include "window/Control.h"

namespace cube {
class TNativeTrackBar;
}  // namespace cube

class TTrackBar : public TControl {
 public:
  explicit TTrackBar(TForm* AOwner);
  ~TTrackBar() override;

  int Min() const { return FMin; }
  int Max() const { return FMax; }
  int Position() const { return FPosition; }
  // Ignored below Min; otherwise the position is clamped into the new range, notifying only if
  // that moves it.
  void SetMax(int Value);
  // Clamped into Min .. Max; if the stored position changes, OnChange runs before this returns.
  void SetPosition(int Value);

  // The arrow keys' and the page keys' steps.
  int LineSize() const { return 1; }
  int PageSize() const { return 2; }

  // May be emptied and bound again at any time; while empty the slider still moves.
  TNotifyEvent OnChange;

  // What the native slider reports for each scroll step of user input, and at the end of a
  // gesture: the position it shows now. Stores it, clamped, and notifies, whether or not it moved.
  void UserScrolled(int ShownPosition);

 private:
  // Has the native slider show the range and the position, without notifying.
  void ShowPosition();

  std::unique_ptr<cube::TNativeTrackBar> FNative;
  int FMin = 0;
  int FMax = 10;
  int FPosition = 0;
};
