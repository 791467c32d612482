#include <QFileDialog>
#include <QFileInfo>
#include <QGridLayout>
#include <QImageReader>
#include <QLabel>

#include "window/OpenPictureDialog.h"
#include "window/qt/NativeForm.h"
#include "window/qt/ToolkitNameFilters.h"
#include "window/qt/ToolkitPlatform.h"

namespace {

constexpr int kPreviewSize = 160;

// Shows the picture the user has selected, scaled into a small box. The toolkit's own reader
// is used with a small allocation limit: a preview must never be what exhausts memory.
void ShowPreview(QLabel* preview, const QString& path) {
  QImageReader reader(path);
  reader.setAllocationLimit(64);
  const QImage image = reader.read();
  if (image.isNull()) {
    preview->setPixmap(QPixmap());
    preview->setText(QStringLiteral("(None)"));
    return;
  }
  preview->setPixmap(QPixmap::fromImage(
      image.scaled(kPreviewSize, kPreviewSize, Qt::KeepAspectRatio, Qt::SmoothTransformation)));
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

  auto* preview = new QLabel(QStringLiteral("(None)"));
  preview->setAlignment(Qt::AlignCenter);
  preview->setFixedSize(kPreviewSize + 8, kPreviewSize + 8);
  preview->setFrameShape(QFrame::StyledPanel);
  if (auto* grid = qobject_cast<QGridLayout*>(dialog.layout()))
    grid->addWidget(preview, 0, grid->columnCount(), grid->rowCount(), 1);
  QObject::connect(&dialog, &QFileDialog::currentChanged, preview,
                   [preview](const QString& path) { ShowPreview(preview, path); });

  TOpenDialogAnswer answer;
  const bool chosen = dialog.exec() == QDialog::Accepted && !dialog.selectedFiles().isEmpty();
  answer.Folder = dialog.directory().absolutePath().toStdString();
  if (chosen)
    answer.Chosen = dialog.selectedFiles().first().toStdString();
  return answer;
}

}  // namespace cube
