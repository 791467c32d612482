/*
 * TControl keeps no position of its own: each accessor reads the native peer's bounds, held in the
 * 96-dpi layout's pixels. ApplyTabOrder builds the form's focus chain from the controls' TabOrder
 * values.
 */
#include "window/Control.h"

#include <algorithm>

#include "window/Form.h"
#include "window/win32/FormPeer.h"

TControl::TControl(TForm* AOwner, std::unique_ptr<cube::TControlPeer> Peer)
    : TComponent(AOwner), FPeer(std::move(Peer)) {}

TControl::~TControl() = default;

void TControl::SetBounds(int Left, int Top, int Width, int Height) {
  FPeer->SetBounds(Left, Top, Width, Height);
}

int TControl::Left() const {
  return FPeer->Bounds().left;
}

int TControl::Top() const {
  return FPeer->Bounds().top;
}

// Right and bottom are exclusive, so a control placed at left 10 with width 30 has right 40, and
// 40 − 10 gives 30 back.
int TControl::Width() const {
  return FPeer->Bounds().right - FPeer->Bounds().left;
}

int TControl::Height() const {
  return FPeer->Bounds().bottom - FPeer->Bounds().top;
}

namespace cube {

void ApplyTabOrder(std::vector<TControl*> Controls) {
  // A negative TabOrder leaves a control out of the chain.
  std::erase_if(Controls, [](const TControl* c) { return c->TabOrder < 0; });
  if (Controls.empty())
    return;
  // The stable sort keeps the given order among equal TabOrder values.
  std::stable_sort(Controls.begin(), Controls.end(),
                   [](const TControl* a, const TControl* b) { return a->TabOrder < b->TabOrder; });
  // The chain is the form's own: the controls' stacking follows their creation, not the tabs.
  std::vector<HWND> chain;
  for (const TControl* control : Controls) {
    SetWindowLongPtrW(control->Peer().Handle(), GWL_STYLE,
                      GetWindowLongPtrW(control->Peer().Handle(), GWL_STYLE) | WS_TABSTOP);
    chain.push_back(control->Peer().Handle());
  }
  // The whole chain goes to the first control's form.
  Controls.front()->Peer().Form().SetTabChain(std::move(chain));
}

}  // namespace cube
