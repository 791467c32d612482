#include "platform/qt/CheckBox.h"

#include <QSignalBlocker>

#include "platform/qt/EventDispatch.h"

TCheckBox::TCheckBox(TForm* AOwner, const std::string& Caption)
    : TControl(AOwner, new QCheckBox(QString::fromStdString(Caption), AOwner->Widget())) {
  // The box and its caption as close as a classic check box has them, so that captions fit
  // the widths they were laid out for.
  Box()->setStyleSheet(QStringLiteral("QCheckBox { spacing: 2px; }"));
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
