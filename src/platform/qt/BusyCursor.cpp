#include "platform/qt/BusyCursor.h"

#include <QWidget>

#include "platform/qt/Form.h"

namespace cube {

// The window's own cursor, which its controls show unless they set one of their own. The toolkit
// hands it to the window system at once, so it shows while the work holds the event loop up.
TBusyCursor::TBusyCursor(TForm& Window)
    : FWindow(Window),
      FHadOwnCursor(Window.Widget()->testAttribute(Qt::WA_SetCursor)),
      FPrevious(Window.Widget()->cursor()) {
  Window.Widget()->setCursor(Qt::WaitCursor);
}

TBusyCursor::~TBusyCursor() {
  if (FHadOwnCursor)
    FWindow.Widget()->setCursor(FPrevious);
  else
    FWindow.Widget()->unsetCursor();
}

}  // namespace cube
