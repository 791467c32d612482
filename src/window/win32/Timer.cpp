#include "window/Timer.h"

#include <map>

#include "window/win32/SystemPlatform.h"

#include <windows.h>

namespace cube {

namespace {

class TWin32Timer;

std::map<UINT_PTR, TWin32Timer*>& Running() {
  static std::map<UINT_PTR, TWin32Timer*> running;
  return running;
}

// A thread timer of the system's: its ticks come as messages on the GUI thread, through the
// program's message loop or any modal one (a dialog's, an error box's), and never pile up.
class TWin32Timer final : public TNativeTimer {
 public:
  explicit TWin32Timer(TTimer& Owner) : FOwner(Owner) {}
  ~TWin32Timer() override { Stop(); }
  bool Start(int IntervalMs) override {
    // The system takes a new interval by the same timer's id.
    const UINT_PTR id = SetTimer(nullptr, FId, UINT(IntervalMs), &Tick);
    if (id == 0)
      return false;
    if (id != FId) {
      Running().erase(FId);
      FId = id;
      Running()[FId] = this;
    }
    return true;
  }
  void Stop() override {
    if (FId == 0)
      return;
    KillTimer(nullptr, FId);
    Running().erase(FId);
    FId = 0;
  }

 private:
  static void CALLBACK Tick(HWND, UINT, UINT_PTR Id, ::DWORD) {
    const auto found = Running().find(Id);
    if (found != Running().end())
      found->second->FOwner.Tick();
  }

  TTimer& FOwner;
  UINT_PTR FId = 0;
};

}  // namespace

std::unique_ptr<TNativeTimer> TWin32Platform::MakeTimer(TTimer& Timer) {
  return std::make_unique<TWin32Timer>(Timer);
}

}  // namespace cube
