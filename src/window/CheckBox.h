// TCheckBox: OnClick runs after the state has changed, so a handler reads the new state.
#pragma once

#include <memory>
#include <string>

#include "window/Control.h"

namespace cube {
class TNativeCheckBox;
}  // namespace cube

class TCheckBox : public TControl {
 public:
  TCheckBox(TForm* AOwner, const std::string& Caption);
  ~TCheckBox() override;

  bool Checked() const { return FChecked; }
  // A change made by the program clicks the box too: OnClick runs when the state changes.
  void SetChecked(bool Value);
  // What a user's click does, and what the native box reports for one: toggle, then OnClick.
  void Click();
  const std::string& Caption() const { return FCaption; }

  TNotifyEvent OnClick;

 private:
  std::string FCaption;
  bool FChecked = false;
  std::unique_ptr<cube::TNativeCheckBox> FNative;
};
