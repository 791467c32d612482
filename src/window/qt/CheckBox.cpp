#include "window/CheckBox.h"

#include <QCheckBox>
#include <QSignalBlocker>

#include "window/EventDispatch.h"
#include "window/Form.h"
#include "window/qt/ControlPeer.h"
#include "window/qt/Widgets.h"

namespace {

QCheckBox* Box(const TCheckBox& Control) {
  return static_cast<QCheckBox*>(cube::WidgetOf(Control));
}

}  // namespace

TCheckBox::TCheckBox(TForm* AOwner, const std::string& Caption)
    : TControl(AOwner, std::make_unique<cube::TControlPeer>(new QCheckBox(
                           QString::fromStdString(Caption), cube::WidgetOf(*AOwner)))) {
  // A classic check box's 13-pixel box with its caption close beside it: the captions were laid
  // out for a narrower font than ours, and so they fit the widths they were laid out for.
  Box(*this)->setStyleSheet(QStringLiteral(
      "QCheckBox { spacing: 1px; } QCheckBox::indicator { width: 13px; height: 13px; }"));
  QObject::connect(Box(*this), &QCheckBox::clicked, Box(*this),
                   [this] { cube::DispatchEvent([this] { OnClick(this); }); });
}

bool TCheckBox::Checked() const {
  return Box(*this)->isChecked();
}

void TCheckBox::SetChecked(bool Value) {
  if (Value == Checked())
    return;
  {
    const QSignalBlocker quiet(Box(*this));
    Box(*this)->setChecked(Value);
  }
  OnClick(this);
}

void TCheckBox::Click() {
  Box(*this)->click();
}

std::string TCheckBox::Caption() const {
  return Box(*this)->text().toStdString();
}
