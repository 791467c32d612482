#include "window/qt/FrameView.h"

namespace cube {

TFrameView::TFrameView(QWidget* Parent) : QWidget(Parent) {
  setAttribute(Qt::WA_NativeWindow);
  // Painted by the program alone, each time wholly: the toolkit neither paints it nor clears it.
  setAttribute(Qt::WA_PaintOnScreen);
  setAttribute(Qt::WA_OpaquePaintEvent);
  setAttribute(Qt::WA_NoSystemBackground);
}

void TFrameView::paintEvent(QPaintEvent*) {
  if (OnExposed)
    OnExposed();
}

}  // namespace cube
