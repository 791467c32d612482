/*
 * Keeps a control's bounds and passes them to its native control, and turns TabOrder values into a
 * form's native focus chain.
 */
#include "window/Control.h"

#include <algorithm>

#include "window/Platform.h"

// Needs the derived class to have adopted its native control first.
void TControl::SetBounds(int Left, int Top, int Width, int Height) {
  FLeft = Left;
  FTop = Top;
  FWidth = Width;
  FHeight = Height;
  FNative->Place(Left, Top, Width, Height);
}

namespace cube {

void ApplyTabOrder(std::vector<TControl*> Controls) {
  // Controls is a copy, so dropping the non-stops leaves the caller's list as it was.
  std::erase_if(Controls, [](const TControl* c) { return c->TabOrder < 0; });
  if (Controls.empty())
    return;
  // Stable, so equal values keep their given order: A, B, C at 2, 1, 2 chain as B, A, C.
  std::stable_sort(Controls.begin(), Controls.end(),
                   [](const TControl* a, const TControl* b) { return a->TabOrder < b->TabOrder; });
  std::vector<TNativeControl*> chain;
  for (const TControl* control : Controls)
    chain.push_back(&control->Native());
  // All controls share one form, so the first one's owner names it.
  static_cast<TForm*>(Controls.front()->Owner())->Native().ShowTabOrder(chain);
}

}  // namespace cube
