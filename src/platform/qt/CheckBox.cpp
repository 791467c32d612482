#include "platform/qt/CheckBox.h"

#include <QSignalBlocker>

#include "platform/qt/Application.h"

TCheckBox::TCheckBox(TForm* AOwner, const std::string& Caption)
    : TControl(AOwner, new QCheckBox(QString::fromStdString(Caption), AOwner->Widget())) {
  QObject::connect(Box(), &QCheckBox::clicked, Box(),
                   [this] { Application->Dispatch([this] { OnClick(this); }); });
}

void TCheckBox::SetChecked(bool Value) {
  if (Value == Checked())
    return;
  {
    const QSignalBlocker quiet(Box());
    Box()->setChecked(Value);
  }
  OnClick(this);
}
