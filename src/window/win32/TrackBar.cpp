#include "window/TrackBar.h"

#include "window/Form.h"
#include "window/win32/FormPeer.h"

#include <commctrl.h>

TTrackBar::TTrackBar(TForm* AOwner)
    : TControl(AOwner, std::make_unique<cube::TControlPeer>(*AOwner, TRACKBAR_CLASSW,
                                                            TBS_HORZ | TBS_BOTTOM | TBS_AUTOTICKS,
                                                            std::string())) {
  const HWND bar = Peer().Handle();
  SendMessageW(bar, TBM_SETLINESIZE, 0, 1);
  SendMessageW(bar, TBM_SETPAGESIZE, 0, 2);
  ShowPosition();
  SendMessageW(bar, TBM_SETTICFREQ, 1, 0);
  Peer().Control = this;
  // Every step the user makes notifies, whether or not the position moved, and so does the end
  // of a gesture (TB_ENDTRACK, when the key or the button is let go); at that moment the bar
  // already shows the step's position.
  Peer().OnScroll = [](void* Control, WORD) {
    auto* trackBar = static_cast<TTrackBar*>(Control);
    trackBar->UserScrolled(int(SendMessageW(trackBar->Peer().Handle(), TBM_GETPOS, 0, 0)));
  };
}

void TTrackBar::ShowPosition() {
  const HWND bar = Peer().Handle();
  // A new range makes new ticks, at every step again; a spinning slider keeps its range, and
  // moves its thumb only.
  if (SendMessageW(bar, TBM_GETRANGEMIN, 0, 0) != FMin ||
      SendMessageW(bar, TBM_GETRANGEMAX, 0, 0) != FMax) {
    SendMessageW(bar, TBM_SETRANGEMIN, FALSE, FMin);
    SendMessageW(bar, TBM_SETRANGEMAX, FALSE, FMax);
    SendMessageW(bar, TBM_SETTICFREQ, 1, 0);
  }
  // Drawn at once only where it shows: a hidden form's sliders draw their state when shown.
  SendMessageW(bar, TBM_SETPOS, Peer().Form().Visible(), FPosition);
}

int TTrackBar::LineSize() const {
  return int(SendMessageW(Peer().Handle(), TBM_GETLINESIZE, 0, 0));
}

int TTrackBar::PageSize() const {
  return int(SendMessageW(Peer().Handle(), TBM_GETPAGESIZE, 0, 0));
}
