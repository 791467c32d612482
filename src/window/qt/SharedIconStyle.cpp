#include "window/qt/SharedIconStyle.h"

#include <QApplication>
#include <QStyleFactory>

QIcon cube::TSharedIconStyle::standardIcon(StandardPixmap Icon, const QStyleOption* Option,
                                           const QWidget* Widget) const {
  // An option can ask for anything (a direction, a state): that icon is the base style's own.
  if (Option != nullptr)
    return QProxyStyle::standardIcon(Icon, Option, Widget);
  // Without an option the base style mirrors arrows by the application's direction only.
  const int key = int(Icon) * 2 + (QGuiApplication::isRightToLeft() ? 1 : 0);
  QMutexLocker lock(&FMutex);
  auto found = FIcons.constFind(key);
  if (found == FIcons.constEnd())
    found = FIcons.insert(key, QProxyStyle::standardIcon(Icon, nullptr, Widget));
  return *found;
}

void cube::ShareStandardIcons() {
  QStyle* current = QApplication::style();
  if (current == nullptr || dynamic_cast<TSharedIconStyle*>(current) != nullptr)
    return;
  if (QStyle* base = QStyleFactory::create(current->name()))
    QApplication::setStyle(new TSharedIconStyle(base));
}
