// TButton: a push button whose OnClick runs when it is clicked.
#pragma once

#include <QPushButton>

#include <string>

#include "platform/qt/Control.h"

class TButton : public TControl {
 public:
  TButton(TForm* AOwner, const std::string& Caption);
  // What a user's click does.
  void Click() { static_cast<QPushButton*>(Widget())->click(); }
  std::string Caption() const { return static_cast<QPushButton*>(Widget())->text().toStdString(); }

  TNotifyEvent OnClick;
};
