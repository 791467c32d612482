#include "window/Label.h"

#include <QFontMetricsF>
#include <QLabel>

#include <algorithm>
#include <cmath>

#include "window/Form.h"
#include "window/qt/ControlPeer.h"
#include "window/qt/Widgets.h"

TLabel::TLabel(TForm* AOwner, const std::string& Caption)
    : TControl(AOwner, std::make_unique<cube::TControlPeer>(
                           new QLabel(QString::fromStdString(Caption), cube::WidgetOf(*AOwner)))) {}

std::string TLabel::Caption() const {
  return static_cast<QLabel*>(cube::WidgetOf(*this))->text().toStdString();
}

void TLabel::SetBounds(int Left, int Top, int Width, int Height) {
  if (AutoSize) {
    const QWidget* widget = cube::WidgetOf(*this);
    const QString caption = static_cast<const QLabel*>(widget)->text();
    const QFontMetricsF metrics(widget->font(), const_cast<QWidget*>(widget));
    const qreal reach =
        std::max(metrics.horizontalAdvance(caption), metrics.boundingRect(caption).right());
    Width = int(std::ceil(reach));
    Height = int(std::ceil(metrics.height()));
  }
  TControl::SetBounds(Left, Top, Width, Height);
}
