// TOpenPictureDialog: a modal open-file dialog with a preview of the selected picture. Timer
// ticks and paints go on while it is open.
#pragma once

#include <functional>
#include <optional>
#include <string>

#include "platform/qt/Object.h"

class TOpenPictureDialog : public TComponent {
 public:
  explicit TOpenPictureDialog(TComponent* AOwner) : TComponent(AOwner) {}

  // True when the user chose a file, whose full path is then FileName; false on cancel. The
  // dialog starts where the user was when it last closed; the first time, in the folder of
  // FileName when that names a file, otherwise in InitialDir (when set).
  bool Execute();

  // Entries "description|pattern", separated by '|'.
  std::string Filter;
  std::string FileName;
  std::string InitialDir;

  // When set, Execute asks it instead of showing the dialog: the chosen path, or nothing for
  // cancel. Lets tests and tools answer the dialog without a person.
  static std::function<std::optional<std::string>(TOpenPictureDialog&)> ExecuteHook;

 private:
  std::string FLastDir;  // where the user was when the dialog last closed
};

namespace cube {
// The dialog's name filters for the toolkit: "Bitmaps (*.bmp)|*.bmp" becomes "Bitmaps (*.bmp)".
std::string ToolkitNameFilters(const std::string& Filter);
}  // namespace cube
