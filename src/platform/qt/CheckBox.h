// TCheckBox: OnClick runs after the state has changed, so a handler reads the new state.
#pragma once

#include <QCheckBox>

#include <string>

#include "platform/qt/Control.h"

class TCheckBox : public TControl {
 public:
  TCheckBox(TForm* AOwner, const std::string& Caption);

  bool Checked() const { return Box()->isChecked(); }
  // A change made by the program clicks the box too.
  void SetChecked(bool Value);
  // What a user's click does: toggle, then OnClick.
  void Click() { Box()->click(); }
  std::string Caption() const { return Box()->text().toStdString(); }

  TNotifyEvent OnClick;

 private:
  QCheckBox* Box() const { return static_cast<QCheckBox*>(Widget()); }
};
