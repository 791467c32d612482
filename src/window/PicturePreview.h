// The open-picture dialog's preview: the selected file's picture as the program's own loader
// would read it, read on a thread of its own so that the dialog never waits for a file.
//
// The dialog hands each selection over and returns at once; the reading thread takes only the
// newest one, and a result for a selection that is no longer the newest is dropped. A file that
// is not a regular file, is no bitmap, or that LoadFromFile would refuse shows kNoPicture. The
// thread is never waited for: when the dialog goes while a read hangs (a file on a server that
// does not answer), the read is left to end on its own and its result goes nowhere.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "bitmap/BmpPreview.h"

namespace cube {

// What the preview box shows when there is no picture, and while a read takes long.
inline constexpr const char* kNoPicture = "(None)";
inline constexpr const char* kReadingPicture = "Reading\xE2\x80\xA6";
// How long the box may go on showing the last picture while a new one is read, before it says
// it is reading.
inline constexpr int kReadingNoticeMs = 150;

class TPicturePreview {
 public:
  // How a file becomes a preview; ReadBmpPreview unless a test says otherwise. Throws for a file
  // that has no preview.
  using TReader =
      std::function<TBmpPreview(const std::string& Path, int32_t Width, int32_t Height)>;

  // Ready is called on the reading thread each time a result for the newest selection is
  // waiting; it must only ask the GUI thread to call TakeResult (post a message, queue a call).
  // It is not called once the preview is gone.
  explicit TPicturePreview(std::function<void()> Ready, TReader Reader = DefaultReader());
  // Returns at once, even while a read hangs.
  ~TPicturePreview();
  TPicturePreview(const TPicturePreview&) = delete;
  TPicturePreview& operator=(const TPicturePreview&) = delete;

  // The user selected Path (UTF-8), to be shown in a box of Width x Height pixels of the screen.
  // An empty path selects nothing, which shows kNoPicture at once.
  void Select(const std::string& Path, int32_t Width, int32_t Height);
  // The newest selection's picture once it has been read (an empty one, 0 x 0, for kNoPicture);
  // nothing while it is still being read or after it has been taken.
  std::optional<TBmpPreview> TakeResult();
  // Whether the newest selection is still being read.
  bool Reading() const;

  static TReader DefaultReader();

 private:
  struct TShared;
  std::shared_ptr<TShared> FShared;
};

}  // namespace cube
