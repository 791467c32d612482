// TOpenPictureDialog: a modal open-file dialog with a preview of the selected picture. Timer
// ticks and paints go on while it is open.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "window/Object.h"

class TOpenPictureDialog : public TComponent {
 public:
  explicit TOpenPictureDialog(TComponent* AOwner) : TComponent(AOwner) {}

  // True when the user chose a file, whose full path is then FileName; false on cancel. The
  // dialog starts where the user was when it last closed; the first time, in the folder of
  // FileName when that names a file, otherwise in InitialDir (when set).
  bool Execute();

  // Entries "description|pattern", separated by '|'.
  std::string Filter;
  // Paths in UTF-8.
  std::string FileName;
  std::string InitialDir;

  // When set, Execute asks it instead of showing the dialog: the chosen path, or nothing for
  // cancel. Lets tests and tools answer the dialog without a person.
  static std::function<std::optional<std::string>(TOpenPictureDialog&)> ExecuteHook;

 private:
  std::string FLastDir;  // where the user was when the dialog last closed
};

namespace cube {
// The dialog's entries as (description, patterns) pairs: "Bitmaps (*.bmp)|*.bmp" gives one.
std::vector<std::pair<std::string, std::string>> FilterEntries(const std::string& Filter);
}  // namespace cube
