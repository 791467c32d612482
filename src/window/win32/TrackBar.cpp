#include "window/TrackBar.h"

#include "window/win32/NativeControls.h"

#include <commctrl.h>

namespace cube {

TWin32TrackBar::TWin32TrackBar(TTrackBar& Owner, TWin32Form& Form)
    : TWin32Control(Form, TRACKBAR_CLASSW, TBS_HORZ | TBS_BOTTOM | TBS_AUTOTICKS, std::string()) {
  SendMessageW(Handle(), TBM_SETLINESIZE, 0, Owner.LineSize());
  SendMessageW(Handle(), TBM_SETPAGESIZE, 0, Owner.PageSize());
  SendMessageW(Handle(), TBM_SETTICFREQ, 1, 0);
  // Every step the user makes notifies, whether or not the position moved, and so does the end
  // of a gesture (TB_ENDTRACK, when the key or the button is let go); at that moment the bar
  // already shows the step's position.
  OnScroll = [this, &Owner](WORD) {
    Owner.UserScrolled(int(SendMessageW(Handle(), TBM_GETPOS, 0, 0)));
  };
}

void TWin32TrackBar::ShowPosition(int Min, int Max, int Position) {
  const HWND bar = Handle();
  // A new range makes new ticks, at every step again; a spinning slider keeps its range, and
  // moves its thumb only.
  if (SendMessageW(bar, TBM_GETRANGEMIN, 0, 0) != Min ||
      SendMessageW(bar, TBM_GETRANGEMAX, 0, 0) != Max) {
    SendMessageW(bar, TBM_SETRANGEMIN, FALSE, Min);
    SendMessageW(bar, TBM_SETRANGEMAX, FALSE, Max);
    SendMessageW(bar, TBM_SETTICFREQ, 1, 0);
  }
  // Drawn at once only where it shows: a hidden form's sliders draw their state when shown.
  SendMessageW(bar, TBM_SETPOS, Form().Visible(), Position);
}

}  // namespace cube
