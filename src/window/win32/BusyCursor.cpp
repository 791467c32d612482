#include "window/BusyCursor.h"

#include <windows.h>

namespace cube {

struct TBusyCursor::TPrevious {
  HCURSOR Cursor;
};

// The work holds the message loop up, so the cursor set now stays until it is set back.
TBusyCursor::TBusyCursor(TForm& Window)
    : FWindow(Window), FPrevious(new TPrevious{SetCursor(LoadCursorW(nullptr, IDC_WAIT))}) {}

TBusyCursor::~TBusyCursor() {
  SetCursor(FPrevious->Cursor);
}

}  // namespace cube
