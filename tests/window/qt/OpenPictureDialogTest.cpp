// The open-picture dialog itself, answered by the test as a user would: where it starts the
// first time and every time after, and what it returns.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTimer>
#include <tuple>

#include "window/OpenPictureDialog.h"

namespace {

// What the user does in the dialog: go to a folder, then choose a file there or cancel.
struct UserAction {
  QString goTo;
  QString choose;  // empty: cancel
};

struct Seen {
  bool shown = false;
  std::string startFolder;
  std::string selected;  // the first selected file, if any
  bool returned = false;
};

Seen ShowAnswered(TOpenPictureDialog& dialog, const UserAction& action) {
  Seen seen;
  QTimer answer;
  answer.setInterval(10);
  QObject::connect(&answer, &QTimer::timeout, [&] {
    auto* shown = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
    if (shown == nullptr)
      return;
    answer.stop();
    seen.shown = true;
    seen.startFolder = shown->directory().absolutePath().toStdString();
    if (!shown->selectedFiles().isEmpty())
      seen.selected = shown->selectedFiles().first().toStdString();
    if (!action.goTo.isEmpty())
      shown->setDirectory(action.goTo);
    // A name the dialog does not list would open the toolkit's own warning box and wait there.
    if (action.choose.isEmpty() || !shown->directory().exists(action.choose)) {
      shown->reject();
    } else {
      // Typed into the name box, as a user does: selectFile() leaves the box alone while it
      // has the focus, and the dialog then has nothing to accept and stays open.
      auto* name = shown->findChild<QLineEdit*>("fileNameEdit");
      if (name == nullptr) {
        ADD_FAILURE() << "the dialog has no name box";
        shown->reject();
        return;
      }
      name->setText(action.choose);
      static_cast<QDialog*>(shown)->accept();  // as the Open button does
    }
  });
  answer.start();
  seen.returned = dialog.Execute();
  return seen;
}

class OpenPictureDialogTest : public ::testing::Test {
 protected:
  void SetUp() override {
    TOpenPictureDialog::ExecuteHook = nullptr;
    ASSERT_TRUE(folders.isValid());
    for (const char* name : {"samples", "elsewhere"})
      ASSERT_TRUE(QDir(folders.path()).mkdir(name));
    QFile picture(QString::fromStdString(Path("elsewhere/picture.bmp")));
    ASSERT_TRUE(picture.open(QIODevice::WriteOnly));
    dialog.Filter = "Bitmaps (*.bmp)|*.bmp";
  }
  std::string Path(const QString& name) const {
    return QDir(folders.path()).filePath(name).toStdString();
  }

  QTemporaryDir folders;
  TOpenPictureDialog dialog{nullptr};
};

}  // namespace

TEST_F(OpenPictureDialogTest, StartsInTheInitialFolderThenWhereTheUserLastWas) {
  dialog.InitialDir = Path("samples");
  const Seen first = ShowAnswered(dialog, {QString::fromStdString(Path("elsewhere")), {}});
  ASSERT_TRUE(first.shown);
  EXPECT_EQ(first.startFolder, Path("samples"));
  EXPECT_FALSE(first.returned);
  EXPECT_EQ(dialog.FileName, "");

  // Cancelled after moving: the next time starts where the user went.
  const Seen second = ShowAnswered(dialog, {{}, "picture.bmp"});
  ASSERT_TRUE(second.shown);
  EXPECT_EQ(second.startFolder, Path("elsewhere"));
  EXPECT_TRUE(second.returned);
  EXPECT_EQ(dialog.FileName, Path("elsewhere/picture.bmp"));

  // After a choice it starts beside the chosen file, with the file selected.
  const Seen third = ShowAnswered(dialog, {});
  ASSERT_TRUE(third.shown);
  EXPECT_EQ(third.startFolder, Path("elsewhere"));
  EXPECT_EQ(third.selected, Path("elsewhere/picture.bmp"));
  EXPECT_FALSE(third.returned);
  EXPECT_EQ(dialog.FileName, Path("elsewhere/picture.bmp"));
}

TEST_F(OpenPictureDialogTest, AFileNameGivenBeforeTheFirstShowingWinsOverTheInitialFolder) {
  dialog.InitialDir = Path("samples");
  dialog.FileName = Path("elsewhere/picture.bmp");
  const Seen first = ShowAnswered(dialog, {});
  ASSERT_TRUE(first.shown);
  EXPECT_EQ(first.startFolder, Path("elsewhere"));
  EXPECT_EQ(first.selected, Path("elsewhere/picture.bmp"));
}

// Every showing builds a whole dialog (its file model, watcher and preview); none of it may
// outlive the showing, or each "Open image" would keep its share of memory for good.
TEST_F(OpenPictureDialogTest, LeavesNothingOfItsOwnBehindAfterEachShowing) {
  const auto alive = [] {
    // What the dialog handed to the event loop for deletion goes first.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    return std::tuple(QApplication::allWidgets().size(), QApplication::topLevelWidgets().size(),
                      qApp->children().size());
  };
  dialog.InitialDir = Path("elsewhere");
  // The first showing may leave the toolkit's own lasting objects; they are counted as the base.
  ShowAnswered(dialog, {});
  const auto before = alive();
  for (int i = 0; i < 10; ++i) {
    const Seen cancelled = ShowAnswered(dialog, {});
    ASSERT_TRUE(cancelled.shown);
    const Seen chosen = ShowAnswered(dialog, {{}, "picture.bmp"});
    ASSERT_TRUE(chosen.returned);
  }
  EXPECT_EQ(alive(), before) << "(all widgets, top-level widgets, children of the application)";
}
