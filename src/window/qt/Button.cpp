/*
 * Puts a push button with the owner's caption on the form, and each click calls the owner's Click.
 */
#include <QPushButton>

#include "window/Button.h"
#include "window/qt/NativeControls.h"

namespace cube {

TQtButton::TQtButton(TButton& Owner, QWidget* Form)
    : TQtControlWidget(new QPushButton(QString::fromStdString(Owner.Caption()), Form)) {
  auto* button = static_cast<QPushButton*>(Widget());
  button->setAutoDefault(false);
  // The owner is captured by reference, so it must outlive the button.
  QObject::connect(button, &QPushButton::clicked, button, [&Owner] { Owner.Click(); });
}

}  // namespace cube
