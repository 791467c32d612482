// TLabel: a line of text on the form.
#pragma once

#include <QLabel>

#include <string>

#include "platform/qt/Control.h"

class TLabel : public TControl {
 public:
  TLabel(TForm* AOwner, const std::string& Caption)
      : TControl(AOwner, new QLabel(QString::fromStdString(Caption), AOwner->Widget())) {}
  std::string Caption() const { return static_cast<QLabel*>(Widget())->text().toStdString(); }
};
