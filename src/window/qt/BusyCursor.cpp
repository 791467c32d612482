#include "window/BusyCursor.h"

#include <QCursor>
#include <QWidget>

#include "window/Form.h"
#include "window/qt/Widgets.h"

namespace cube {

struct TBusyCursor::TPrevious {
  bool Own;
  QCursor Cursor;
};

// The window's own cursor, which its controls show unless they set one of their own. The toolkit
// hands it to the window system at once, so it shows while the work holds the event loop up.
TBusyCursor::TBusyCursor(TForm& Window)
    : FWindow(Window),
      FPrevious(new TPrevious{WidgetOf(Window)->testAttribute(Qt::WA_SetCursor),
                              WidgetOf(Window)->cursor()}) {
  WidgetOf(Window)->setCursor(Qt::WaitCursor);
}

TBusyCursor::~TBusyCursor() {
  if (FPrevious->Own)
    WidgetOf(FWindow)->setCursor(FPrevious->Cursor);
  else
    WidgetOf(FWindow)->unsetCursor();
}

}  // namespace cube
