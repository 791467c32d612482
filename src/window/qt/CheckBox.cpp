#include <QCheckBox>
#include <QSignalBlocker>

#include "window/CheckBox.h"
#include "window/qt/NativeControls.h"

namespace cube {

TQtCheckBox::TQtCheckBox(TCheckBox& Owner, QWidget* Form)
    : TQtControlWidget(new QCheckBox(QString::fromStdString(Owner.Caption()), Form)) {
  auto* box = static_cast<QCheckBox*>(Widget());
  // A classic check box's 13-pixel box with its caption close beside it: the captions were laid
  // out for a narrower font than ours, and so they fit the widths they were laid out for.
  box->setStyleSheet(QStringLiteral(
      "QCheckBox { spacing: 1px; } QCheckBox::indicator { width: 13px; height: 13px; }"));
  // The box has turned by the time it says it was clicked.
  QObject::connect(box, &QCheckBox::clicked, box, [&Owner] { Owner.Click(); });
}

void TQtCheckBox::ShowChecked(bool Checked) {
  auto* box = static_cast<QCheckBox*>(Widget());
  const QSignalBlocker quiet(box);
  box->setChecked(Checked);
}

}  // namespace cube
