// TControl: a component with a native control on a form's client area, at a place and size in
// client pixels, in the form's tab order. What the control is made of is the platform's.
#pragma once

#include <vector>

#include "window/Form.h"
#include "window/Object.h"

namespace cube {
class TNativeControl;
}  // namespace cube

class TControl : public TComponent {
 public:
  virtual void SetBounds(int Left, int Top, int Width, int Height);
  int Left() const { return FLeft; }
  int Top() const { return FTop; }
  int Width() const { return FWidth; }
  int Height() const { return FHeight; }

  // -1: not a tab stop.
  int TabOrder = -1;

  cube::TNativeControl& Native() const { return *FNative; }

 protected:
  explicit TControl(TForm* AOwner) : TComponent(AOwner) {}
  // The native control the derived class made, which it owns.
  void Adopt(cube::TNativeControl& Native) { FNative = &Native; }

 private:
  cube::TNativeControl* FNative = nullptr;
  int FLeft = 0, FTop = 0, FWidth = 0, FHeight = 0;
};

namespace cube {
// Chains the controls' keyboard focus in the order of their TabOrder values; those at -1 are left
// out. The controls lie on one form.
void ApplyTabOrder(std::vector<TControl*> Controls);
}  // namespace cube
