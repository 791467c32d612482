// TButton: a push button whose OnClick runs when it is clicked.
#pragma once

#include <string>

#include "window/Control.h"

class TButton : public TControl {
 public:
  TButton(TForm* AOwner, const std::string& Caption);
  // What a user's click does.
  void Click();
  std::string Caption() const;

  TNotifyEvent OnClick;
};
