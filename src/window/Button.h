// TButton: a push button whose OnClick runs when it is clicked.
#pragma once

#include <memory>
#include <string>

#include "window/Control.h"

namespace cube {
class TNativeButton;
}  // namespace cube

class TButton : public TControl {
 public:
  TButton(TForm* AOwner, const std::string& Caption);
  ~TButton() override;
  // What a user's click does, and what the native button reports for one.
  void Click();
  const std::string& Caption() const { return FCaption; }

  TNotifyEvent OnClick;

 private:
  std::string FCaption;
  std::unique_ptr<cube::TNativeButton> FNative;
};
