#include "platform/qt/CheckBox.h"

#include <QSignalBlocker>

#include "platform/qt/EventDispatch.h"

TCheckBox::TCheckBox(TForm* AOwner, const std::string& Caption)
    : TControl(AOwner, new QCheckBox(QString::fromStdString(Caption), AOwner->Widget())) {
  // A classic check box's 13-pixel box with its caption close beside it: the captions were laid
  // out for a narrower font than ours, and so they fit the widths they were laid out for.
  Box()->setStyleSheet(QStringLiteral(
      "QCheckBox { spacing: 1px; } QCheckBox::indicator { width: 13px; height: 13px; }"));
  QObject::connect(Box(), &QCheckBox::clicked, Box(),
                   [this] { cube::DispatchEvent([this] { OnClick(this); }); });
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
