/*
 * Builds a push button on its form's widget and routes each click through DispatchEvent to
 * OnClick.
 */
#include "platform/qt/Button.h"

#include "platform/qt/EventDispatch.h"

TButton::TButton(TForm* AOwner, const std::string& Caption)
    : TControl(AOwner, new QPushButton(QString::fromStdString(Caption), AOwner->Widget())) {
  auto* button = static_cast<QPushButton*>(Widget());
  button->setAutoDefault(false);
  QObject::connect(button, &QPushButton::clicked, button,
                   [this] { cube::DispatchEvent([this] { OnClick(this); }); });
}
