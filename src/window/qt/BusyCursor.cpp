#include <QCursor>
#include <QWidget>

#include "window/qt/NativeForm.h"
#include "window/qt/ToolkitPlatform.h"

namespace cube {

namespace {

// The window's own cursor, which its controls show unless they set one of their own. The toolkit
// hands it to the window system at once, so it shows while the work holds the event loop up.
class TQtBusyCursor final : public TNativeBusyCursor {
 public:
  explicit TQtBusyCursor(QWidget* Window)
      : FWindow(Window), FOwn(Window->testAttribute(Qt::WA_SetCursor)), FCursor(Window->cursor()) {
    Window->setCursor(Qt::WaitCursor);
  }
  ~TQtBusyCursor() override {
    if (FOwn)
      FWindow->setCursor(FCursor);
    else
      FWindow->unsetCursor();
  }

 private:
  QWidget* FWindow;
  bool FOwn;
  QCursor FCursor;
};

}  // namespace

std::unique_ptr<TNativeBusyCursor> TQtPlatform::ShowBusyCursor(TNativeForm& Over) {
  return std::make_unique<TQtBusyCursor>(static_cast<TQtForm&>(Over).Widget());
}

}  // namespace cube
