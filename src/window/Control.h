// TControl: a component with a native control on a form's client area, at a place and size in
// client pixels, in the form's tab order. What the control is made of is the platform's.
#pragma once

#include <memory>
#include <vector>

#include "window/Object.h"

class TForm;

namespace cube {
// The platform's side of a control: its native widget or window.
class TControlPeer;
}  // namespace cube

class TControl : public TComponent {
 public:
  ~TControl() override;

  virtual void SetBounds(int Left, int Top, int Width, int Height);
  int Left() const;
  int Top() const;
  int Width() const;
  int Height() const;

  // -1: not a tab stop.
  int TabOrder = -1;

  cube::TControlPeer& Peer() const { return *FPeer; }

 protected:
  TControl(TForm* AOwner, std::unique_ptr<cube::TControlPeer> Peer);

 private:
  std::unique_ptr<cube::TControlPeer> FPeer;
};

namespace cube {
// Chains the controls' keyboard focus in the order of their TabOrder values.
void ApplyTabOrder(std::vector<TControl*> Controls);
}  // namespace cube
