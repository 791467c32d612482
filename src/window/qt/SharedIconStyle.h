// The application's style, with each of its standard icons made once.
#pragma once

#include <QHash>
#include <QIcon>
#include <QMutex>
#include <QProxyStyle>

namespace cube {

// Hands out one icon object per standard icon and layout direction. The toolkit keeps the
// scaled and greyed copies it paints of an icon in its application-wide pixmap cache, under a
// key of that icon object's own; the open dialog makes its button and file icons anew at every
// showing, so each showing left a new set of copies there (about 20 kB), kept until the cache
// reached its 10 MB limit, and their keys (Qt 6.4) for good. Shared icons find their copies
// again.
class TSharedIconStyle : public QProxyStyle {
 public:
  // Takes Base over.
  explicit TSharedIconStyle(QStyle* Base) : QProxyStyle(Base) {}

  QIcon standardIcon(StandardPixmap Icon, const QStyleOption* Option = nullptr,
                     const QWidget* Widget = nullptr) const override;

 private:
  // The dialog's file-information thread asks for icons too.
  mutable QMutex FMutex;
  mutable QHash<int, QIcon> FIcons;
};

// Puts the application's style into a TSharedIconStyle (a style of the same name), once.
void ShareStandardIcons();

}  // namespace cube
