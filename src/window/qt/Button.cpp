#include "window/Button.h"

#include <QPushButton>

#include "window/EventDispatch.h"
#include "window/Form.h"
#include "window/qt/ControlPeer.h"
#include "window/qt/Widgets.h"

namespace {

QPushButton* Button(const TButton& Control) {
  return static_cast<QPushButton*>(cube::WidgetOf(Control));
}

}  // namespace

TButton::TButton(TForm* AOwner, const std::string& Caption)
    : TControl(AOwner, std::make_unique<cube::TControlPeer>(new QPushButton(
                           QString::fromStdString(Caption), cube::WidgetOf(*AOwner)))) {
  QPushButton* button = Button(*this);
  button->setAutoDefault(false);
  QObject::connect(button, &QPushButton::clicked, button,
                   [this] { cube::DispatchEvent([this] { OnClick(this); }); });
}

void TButton::Click() {
  Button(*this)->click();
}

std::string TButton::Caption() const {
  return Button(*this)->text().toStdString();
}
