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

  // With AutoSize the label takes its place from Left and Top and its size from its caption in
  // its font, as much as the letters reach, so that no letter is cut.
  void SetBounds(int Left, int Top, int Width, int Height) override;

  bool AutoSize = true;
};
