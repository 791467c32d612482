#include "window/win32/SystemPlatform.h"

#include <windows.h>

namespace cube {

namespace {

// The work holds the message loop up, so the cursor set now stays until it is set back.
class TWin32BusyCursor final : public TNativeBusyCursor {
 public:
  TWin32BusyCursor() : FPrevious(SetCursor(LoadCursorW(nullptr, IDC_WAIT))) {}
  ~TWin32BusyCursor() override { SetCursor(FPrevious); }

 private:
  HCURSOR FPrevious;
};

}  // namespace

std::unique_ptr<TNativeBusyCursor> TWin32Platform::ShowBusyCursor(TNativeForm&) {
  return std::make_unique<TWin32BusyCursor>();
}

}  // namespace cube
