#include "window/Timer.h"

#include <map>

#include "gdi/OutOfResources.h"
#include "window/EventDispatch.h"

#include <windows.h>

namespace cube {

// A thread timer of the system's: its ticks come as messages on the GUI thread, through the
// program's message loop or any modal one (a dialog's, an error box's), and never pile up.
class TTimerPeer {
 public:
  UINT_PTR Id = 0;
};

namespace {

std::map<UINT_PTR, TTimer*>& Running() {
  static std::map<UINT_PTR, TTimer*> running;
  return running;
}

void CALLBACK Tick(HWND, UINT, UINT_PTR Id, ::DWORD) {
  const auto found = Running().find(Id);
  if (found == Running().end())
    return;
  TTimer* timer = found->second;
  DispatchEvent([timer] { timer->OnTimer(timer); });
}

}  // namespace

}  // namespace cube

TTimer::TTimer(TComponent* AOwner)
    : TComponent(AOwner), FPeer(std::make_unique<cube::TTimerPeer>()) {}

TTimer::~TTimer() {
  SetEnabled(false);
}

void TTimer::SetEnabled(bool Value) {
  if (Value == FEnabled)
    return;
  if (!Value) {
    KillTimer(nullptr, FPeer->Id);
    cube::Running().erase(FPeer->Id);
    FPeer->Id = 0;
    FEnabled = false;
    return;
  }
  const UINT_PTR id = SetTimer(nullptr, 0, UINT(FInterval), &cube::Tick);
  if (id == 0)
    throw EOutOfResources("Not enough timers available");
  FPeer->Id = id;
  cube::Running()[id] = this;
  FEnabled = true;
}

void TTimer::SetInterval(int Milliseconds) {
  FInterval = Milliseconds;
  if (FEnabled) {
    // The system takes a new interval by the same timer's id.
    SetTimer(nullptr, FPeer->Id, UINT(FInterval), &cube::Tick);
  }
}
