// The application's style hands out each standard icon once, so that the copies the toolkit
// caches of an icon are found again by every dialog that shows it.
#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <QStyle>

#include "window/qt/SharedIconStyle.h"

namespace {

// Draws the icon at 16 by 16 into an image, so that two icons can be compared by their pixels.
QImage Picture(const QIcon& icon) {
  return icon.pixmap(16, 16).toImage();
}

// The icons of the open dialog's buttons and file list.
constexpr QStyle::StandardPixmap kDialogIcons[] = {
    QStyle::SP_DirIcon,
    QStyle::SP_FileIcon,
    QStyle::SP_DirLinkIcon,
    QStyle::SP_FileLinkIcon,
    QStyle::SP_DriveHDIcon,
    QStyle::SP_ArrowBack,
    QStyle::SP_ArrowForward,
    QStyle::SP_FileDialogToParent,
    QStyle::SP_FileDialogNewFolder,
    QStyle::SP_FileDialogListView,
    QStyle::SP_FileDialogDetailedView,
    QStyle::SP_DialogOpenButton,
    QStyle::SP_DialogCancelButton,
};

// Every icon of the open dialog must be non-null, and a second request must return an icon with
// the same cache key as the first, meaning it is the same icon and not merely one that looks
// alike.
TEST(SharedIconStyleTest, TheApplicationsStyleGivesTheSameIconEachTime) {
  QStyle* style = QApplication::style();
  ASSERT_NE(dynamic_cast<cube::TSharedIconStyle*>(style), nullptr);
  for (const QStyle::StandardPixmap icon : kDialogIcons) {
    const QIcon first = style->standardIcon(icon);
    EXPECT_FALSE(first.isNull()) << "standard icon " << icon;
    EXPECT_EQ(style->standardIcon(icon).cacheKey(), first.cacheKey()) << "standard icon " << icon;
  }
}

// Under right-to-left the shared arrow must change and look the way the base style draws it. Back
// under left-to-right it must look as it did first, so sharing never keeps an arrow's old
// direction.
TEST(SharedIconStyleTest, ArrowsFollowTheApplicationsDirectionAsTheBaseStyleDrawsThem) {
  const auto* style = dynamic_cast<cube::TSharedIconStyle*>(QApplication::style());
  ASSERT_NE(style, nullptr);
  for (const QStyle::StandardPixmap arrow : {QStyle::SP_ArrowBack, QStyle::SP_ArrowForward}) {
    const QImage leftToRight = Picture(style->standardIcon(arrow));
    QGuiApplication::setLayoutDirection(Qt::RightToLeft);
    const QImage rightToLeft = Picture(style->standardIcon(arrow));
    // Drawn while the direction is still right-to-left, so it compares with the picture just
    // before.
    const QImage base = Picture(style->baseStyle()->standardIcon(arrow));
    // Reset before the last check, which needs left-to-right again, and so that later tests also
    // run left to right.
    QGuiApplication::setLayoutDirection(Qt::LeftToRight);
    EXPECT_NE(rightToLeft, leftToRight) << "standard icon " << arrow;
    EXPECT_EQ(rightToLeft, base) << "standard icon " << arrow;
    EXPECT_EQ(Picture(style->standardIcon(arrow)), leftToRight) << "standard icon " << arrow;
  }
}

}  // namespace
