#include <QFileDialog>
#include <QGridLayout>
#include <QImage>
#include <QLabel>
#include <QPixmap>
#include <QTimer>
#include <cmath>

#include "window/OpenPictureDialog.h"
#include "window/PicturePreview.h"
#include "window/qt/NativeForm.h"
#include "window/qt/ToolkitNameFilters.h"
#include "window/qt/ToolkitPlatform.h"

namespace {

// The box's side in the dialog's layout pixels; the picture is read for its pixels on the
// screen, so that a texel is a block of whole screen pixels at any scale.
constexpr int kPreviewSize = 160;

int ScreenPixels(const QWidget* Box) {
  return int(std::lround(kPreviewSize * Box->devicePixelRatioF()));
}

void ShowText(QLabel* Box, const char* Text) {
  Box->setPixmap(QPixmap());
  Box->setText(QString::fromUtf8(Text));
}

void ShowPicture(QLabel* Box, const cube::TBmpPreview& Picture) {
  if (Picture.Width == 0) {
    ShowText(Box, cube::kNoPicture);
    return;
  }
  QImage image(Picture.Width, Picture.Height, QImage::Format_RGB32);
  for (int y = 0; y < Picture.Height; ++y) {
    auto* row = reinterpret_cast<uint32_t*>(image.scanLine(y));
    for (int x = 0; x < Picture.Width; ++x)
      row[x] = 0xFF000000u | Picture.Pixels[size_t(y) * size_t(Picture.Width) + size_t(x)];
  }
  QPixmap pixmap = QPixmap::fromImage(image);
  // Shown pixel for pixel on the screen, not scaled again.
  pixmap.setDevicePixelRatio(Box->devicePixelRatioF());
  Box->setPixmap(pixmap);
}

// The user selected Path: its picture when it is read at once, else the last one for a moment,
// then a notice, until it comes. Most files are read before anyone could see a notice.
void Selected(QLabel* Box, cube::TPicturePreview& Preview, const QString& Path) {
  Preview.Select(Path.toStdString(), ScreenPixels(Box), ScreenPixels(Box));
  if (std::optional<cube::TBmpPreview> picture = Preview.TakeResult()) {
    ShowPicture(Box, *picture);
    return;
  }
  QTimer::singleShot(cube::kReadingNoticeMs, Box, [Box, &Preview] {
    if (Preview.Reading())
      ShowText(Box, cube::kReadingPicture);
  });
}

}  // namespace

std::string cube::ToolkitNameFilters(
    const std::vector<std::pair<std::string, std::string>>& Filter) {
  std::string out;
  for (const auto& [description, entryPatterns] : Filter) {
    // Patterns are ';'-separated in the entry, space-separated for the toolkit.
    std::string patterns = entryPatterns;
    for (char& c : patterns)
      if (c == ';')
        c = ' ';
    if (!out.empty())
      out += ";;";
    // The toolkit reads the patterns from the parentheses; keep the description as it is when
    // it already shows them.
    out += description.find("(" + patterns + ")") != std::string::npos
               ? description
               : description + " (" + patterns + ")";
  }
  return out;
}

namespace cube {

TOpenDialogAnswer TQtPlatform::ShowOpenDialog(const TOpenDialogRequest& Request) {
  QWidget* parent =
      Request.Owner != nullptr ? static_cast<TQtForm*>(Request.Owner)->Widget() : nullptr;
  QFileDialog dialog(parent);
  dialog.setOption(QFileDialog::DontUseNativeDialog);  // the preview lives in our own layout
  dialog.setFileMode(QFileDialog::ExistingFile);
  dialog.setAcceptMode(QFileDialog::AcceptOpen);
  dialog.setNameFilter(QString::fromStdString(ToolkitNameFilters(Request.Filter)));
  if (!Request.StartFolder.empty())
    dialog.setDirectory(QString::fromStdString(Request.StartFolder));
  if (!Request.Selected.empty())
    dialog.selectFile(QString::fromStdString(Request.Selected));

  auto* box = new QLabel(QString::fromUtf8(kNoPicture));
  box->setObjectName(QStringLiteral("preview"));
  box->setAlignment(Qt::AlignCenter);
  box->setFixedSize(kPreviewSize + 8, kPreviewSize + 8);
  box->setFrameShape(QFrame::StyledPanel);
  if (auto* grid = qobject_cast<QGridLayout*>(dialog.layout()))
    grid->addWidget(box, 0, grid->columnCount(), grid->rowCount(), 1);
  // Destroyed before the dialog and its box, with no event handled in between: a call queued
  // on the box is dropped with the box and never reaches a preview that has gone.
  std::unique_ptr<TPicturePreview> preview;
  preview = std::make_unique<TPicturePreview>([box, &preview] {
    QMetaObject::invokeMethod(
        box,
        [box, &preview] {
          if (std::optional<TBmpPreview> picture = preview->TakeResult())
            ShowPicture(box, *picture);
        },
        Qt::QueuedConnection);
  });
  QObject::connect(&dialog, &QFileDialog::currentChanged, box,
                   [box, &preview](const QString& path) { Selected(box, *preview, path); });

  TOpenDialogAnswer answer;
  const bool chosen = dialog.exec() == QDialog::Accepted && !dialog.selectedFiles().isEmpty();
  answer.Folder = dialog.directory().absolutePath().toStdString();
  if (chosen)
    answer.Chosen = dialog.selectedFiles().first().toStdString();
  return answer;
}

}  // namespace cube
