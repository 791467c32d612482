/*
 * Sizes an auto-sized label to the ink of its caption in its own font, then places it as any
 * control.
 */
#include "platform/qt/Label.h"

#include <QFontMetricsF>

#include <algorithm>
#include <cmath>

void TLabel::SetBounds(int Left, int Top, int Width, int Height) {
  if (AutoSize) {
    const QString caption = static_cast<QLabel*>(Widget())->text();
    const QFontMetricsF metrics(Widget()->font(), Widget());
    // The wider of advance and ink edge, since a letter's ink can reach past its advance.
    const qreal reach =
        std::max(metrics.horizontalAdvance(caption), metrics.boundingRect(caption).right());
    Width = int(std::ceil(reach));
    Height = int(std::ceil(metrics.height()));
  }
  TControl::SetBounds(Left, Top, Width, Height);
}
