// The open-picture dialog itself, answered by the test as a user would: where it starts the
// first time and every time after, and what it returns.
#include <gtest/gtest.h>

#include <unistd.h>
#if !defined(_WIN32)
#include <sys/stat.h>
#endif

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QPixmap>
#include <QTemporaryDir>
#include <QTimer>
#include <tuple>

#include "support/BmpWriter.h"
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

namespace {

// What the preview box shows: its text, or its picture's size in screen pixels and the colour of
// the picture's centre.
struct PreviewShown {
  QString text;
  QSize pixels;
  QRgb centre = 0;
};

PreviewShown Shown(const QLabel* box) {
  PreviewShown shown;
  const QPixmap pixmap = box->pixmap();
  if (pixmap.isNull()) {
    shown.text = box->text();
    return shown;
  }
  const QImage image = pixmap.toImage();
  shown.pixels = image.size();
  shown.centre = image.pixel(image.width() / 2, image.height() / 2) & 0xFFFFFF;
  return shown;
}

}  // namespace

// Each file selected in the real dialog, as a user moves through a folder: a texture shows its
// texels, everything the loader refuses shows "(None)", and a FIFO with no writer or a device,
// which the toolkit's own reader would wait on or read for ever, answer like any other file.
// The dialog lists neither (nor a link to one), so those two are reported as the dialog reports
// a selection, by its signal.
TEST_F(OpenPictureDialogTest, ThePreviewShowsWhatTheLoaderReadsAndNeverWaits) {
  auto write = [&](const QString& name, const std::vector<uint8_t>& bytes) {
    QFile file(QString::fromStdString(Path("samples/" + name)));
    EXPECT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(reinterpret_cast<const char*>(bytes.data()), qint64(bytes.size()));
  };
  cube::BmpSpec card;  // blue u, green v, red 0x80
  card.width = 16;
  card.height = 8;
  write("card.bmp", cube::WriteBmp(card));
  write("renamed.bmp", {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A, 0, 0, 0, 0x0D, 'I', 'H'});
  cube::BmpSpec photo;
  photo.width = 8000;
  photo.height = 6000;
  write("photo.bmp", cube::WriteBmp(photo));
  ASSERT_EQ(::mkfifo(Path("samples/fifo.bmp").c_str(), 0600), 0);

  struct Case {
    QString name;  // in the list, or a path the dialog reports without listing it
    PreviewShown expected;
  };
  // 16 x 8 texels ten pixels each; the centre pixel (80, 40) shows texel (8, 4). The photo in
  // 160 x 120, its centre pixel (80, 60) texel (4025, 3025).
  const Case cases[] = {
      {"card.bmp", {{}, {160, 80}, 0x800408}},
      {QString::fromStdString(Path("samples/fifo.bmp")), {"(None)", {}, 0}},
      {"/dev/zero", {"(None)", {}, 0}},
      {"photo.bmp", {{}, {160, 120}, 0x80D1B9}},
      {"renamed.bmp", {"(None)", {}, 0}},
  };
  std::vector<PreviewShown> seen;
  dialog.InitialDir = Path("samples");
  QTimer drive;
  drive.setInterval(10);
  size_t next = 0;
  QElapsedTimer since;
  QObject::connect(&drive, &QTimer::timeout, [&] {
    auto* shown = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
    if (shown == nullptr)
      return;
    auto* box = shown->findChild<QLabel*>("preview");
    if (box == nullptr) {
      ADD_FAILURE() << "the dialog has no preview";
      shown->reject();
      return;
    }
    if (since.isValid()) {
      const PreviewShown now = Shown(box);
      const bool answered = !now.pixels.isEmpty() || now.text == "(None)";
      // Up to 60 s for an answer: a preview that waits on the FIFO never gives one.
      if (!answered && since.elapsed() < 60000)
        return;
      seen.push_back(now);
      if (++next == std::size(cases)) {
        shown->reject();
        return;
      }
    }
    // Clicked in the list as a user clicks it, once the folder has been listed; the box is
    // cleared first, so that an answer is seen to come.
    auto* list = shown->findChild<QListView*>("listView");
    if (list == nullptr) {
      ADD_FAILURE() << "the dialog has no list";
      shown->reject();
      return;
    }
    box->setText("?");
    box->setPixmap(QPixmap());
    if (cases[next].name.startsWith('/')) {
      emit shown->currentChanged(cases[next].name);
      since.start();
      return;
    }
    const QModelIndex root = list->rootIndex();
    for (int row = 0; row < list->model()->rowCount(root); ++row) {
      const QModelIndex entry = list->model()->index(row, 0, root);
      if (entry.data().toString() != cases[next].name)
        continue;
      list->selectionModel()->setCurrentIndex(entry, QItemSelectionModel::ClearAndSelect);
      since.start();
      return;
    }
    since.invalidate();
  });
  drive.start();
  dialog.Execute();
  ASSERT_EQ(seen.size(), std::size(cases));
  for (size_t i = 0; i < seen.size(); ++i) {
    EXPECT_EQ(seen[i].text.toStdString(), cases[i].expected.text.toStdString())
        << cases[i].name.toStdString();
    EXPECT_EQ(seen[i].pixels, cases[i].expected.pixels) << cases[i].name.toStdString();
    EXPECT_EQ(seen[i].centre, cases[i].expected.centre) << cases[i].name.toStdString();
  }
}
