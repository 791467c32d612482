// TCheckBox: OnClick runs after the state has changed, so a handler reads the new state.
#pragma once

#include <string>

#include "window/Control.h"

class TCheckBox : public TControl {
 public:
  TCheckBox(TForm* AOwner, const std::string& Caption);

  bool Checked() const;
  // A change made by the program clicks the box too.
  void SetChecked(bool Value);
  // What a user's click does: toggle, then OnClick.
  void Click();
  std::string Caption() const;

  TNotifyEvent OnClick;
};
