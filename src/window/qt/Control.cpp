/*
 * Reads and sets a control's bounds through its peer's widget, in the parent form's coordinates,
 * and chains controls for keyboard focus by their TabOrder.
 */
#include "window/Control.h"

#include <algorithm>

#include "window/Form.h"
#include "window/qt/ControlPeer.h"
#include "window/qt/Widgets.h"

TControl::TControl(TForm* AOwner, std::unique_ptr<cube::TControlPeer> Peer)
    : TComponent(AOwner), FPeer(std::move(Peer)) {}

TControl::~TControl() = default;

void TControl::SetBounds(int Left, int Top, int Width, int Height) {
  FPeer->Widget()->setGeometry(Left, Top, Width, Height);
}

int TControl::Left() const {
  return FPeer->Widget()->x();
}

int TControl::Top() const {
  return FPeer->Widget()->y();
}

int TControl::Width() const {
  return FPeer->Widget()->width();
}

int TControl::Height() const {
  return FPeer->Widget()->height();
}

QWidget* cube::WidgetOf(const TControl& Control) {
  return Control.Peer().Widget();
}

namespace cube {

void ApplyTabOrder(std::vector<TControl*> Controls) {
  // A negative TabOrder leaves a control out of the chain.
  std::erase_if(Controls, [](const TControl* c) { return c->TabOrder < 0; });
  // A stable sort keeps controls with equal TabOrder in the given order: orders 2, 0, 2 link the 0
  // first, then the two 2s as passed.
  std::stable_sort(Controls.begin(), Controls.end(),
                   [](const TControl* a, const TControl* b) { return a->TabOrder < b->TabOrder; });
  // Writing i + 1 < size avoids unsigned underflow on an empty list; zero or one control links
  // nothing.
  for (size_t i = 0; i + 1 < Controls.size(); ++i)
    QWidget::setTabOrder(WidgetOf(*Controls[i]), WidgetOf(*Controls[i + 1]));
}

}  // namespace cube
