/*
 * Puts a text label with the owner's caption on the form and measures how much room that caption
 * needs in the label's font.
 */
#include <QFontMetricsF>
#include <QLabel>

#include <algorithm>
#include <cmath>

#include "window/Label.h"
#include "window/qt/NativeControls.h"

namespace cube {

TQtLabel::TQtLabel(TLabel& Owner, QWidget* Form)
    : TQtControlWidget(new QLabel(QString::fromStdString(Owner.Caption()), Form)) {}

std::pair<int, int> TQtLabel::CaptionExtent() const {
  const QWidget* widget = Widget();
  const QString caption = static_cast<const QLabel*>(widget)->text();
  const QFontMetricsF metrics(widget->font(), const_cast<QWidget*>(widget));
  const qreal reach =
      std::max(metrics.horizontalAdvance(caption), metrics.boundingRect(caption).right());
  // Rounding up keeps a fractional width from clipping: 41.2 becomes 42.
  return {int(std::ceil(reach)), int(std::ceil(metrics.height()))};
}

}  // namespace cube
