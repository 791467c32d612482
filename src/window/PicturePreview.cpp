#include "window/PicturePreview.h"

#include <condition_variable>
#include <mutex>
#include <thread>

namespace cube {

// What the dialog and the reading thread share; the thread keeps it alive for as long as it runs.
struct TPicturePreview::TShared {
  std::mutex Lock;
  std::condition_variable Wake;
  TReader Reader;
  std::function<void()> Ready;  // emptied when the preview goes
  bool Gone = false;
  bool Started = false;  // the reading thread exists
  // The newest selection, counted; the one handed to the thread, if it has not taken it yet.
  uint64_t Newest = 0;
  std::optional<std::string> Waiting;
  int32_t Width = 0, Height = 0;
  // The result for selection ResultOf, while not taken.
  uint64_t ResultOf = 0;
  std::optional<TBmpPreview> Result;

  static void Run(std::shared_ptr<TShared> Self);
};

void TPicturePreview::TShared::Run(std::shared_ptr<TShared> Self) {
  std::unique_lock lock(Self->Lock);
  for (;;) {
    Self->Wake.wait(lock, [&] { return Self->Gone || Self->Waiting; });
    if (Self->Gone)
      return;
    const std::string path = std::move(*Self->Waiting);
    Self->Waiting.reset();
    const uint64_t selection = Self->Newest;
    const int32_t width = Self->Width, height = Self->Height;
    lock.unlock();
    TBmpPreview picture;
    try {
      picture = Self->Reader(path, width, height);
    } catch (...) {
      // Whatever keeps the file from loading keeps it from showing: an open that fails, no
      // bitmap, no memory for it.
      picture = TBmpPreview{};
    }
    lock.lock();
    if (Self->Gone)
      return;
    if (selection != Self->Newest)
      continue;  // the user has moved on: the next selection is already waiting
    Self->ResultOf = selection;
    Self->Result = std::move(picture);
    // Under the lock, so that the preview cannot go while its dialog is told.
    if (Self->Ready)
      Self->Ready();
  }
}

TPicturePreview::TPicturePreview(std::function<void()> Ready, TReader Reader)
    : FShared(std::make_shared<TShared>()) {
  FShared->Ready = std::move(Ready);
  FShared->Reader = std::move(Reader);
}

TPicturePreview::~TPicturePreview() {
  const std::lock_guard lock(FShared->Lock);
  FShared->Gone = true;
  FShared->Ready = nullptr;
  FShared->Wake.notify_all();
}

void TPicturePreview::Select(const std::string& Path, int32_t Width, int32_t Height) {
  const std::lock_guard lock(FShared->Lock);
  ++FShared->Newest;
  FShared->Result.reset();
  if (Path.empty()) {
    FShared->Waiting.reset();
    FShared->ResultOf = FShared->Newest;
    FShared->Result = TBmpPreview{};
    return;
  }
  FShared->Waiting = Path;
  FShared->Width = Width;
  FShared->Height = Height;
  if (!FShared->Started) {
    // Detached: a read that hangs must never hold up the dialog or the program's end.
    std::thread(TShared::Run, FShared).detach();
    FShared->Started = true;
  }
  FShared->Wake.notify_all();
}

std::optional<TBmpPreview> TPicturePreview::TakeResult() {
  const std::lock_guard lock(FShared->Lock);
  if (!FShared->Result || FShared->ResultOf != FShared->Newest)
    return std::nullopt;
  std::optional<TBmpPreview> result = std::move(FShared->Result);
  FShared->Result.reset();
  return result;
}

bool TPicturePreview::Reading() const {
  const std::lock_guard lock(FShared->Lock);
  return FShared->ResultOf != FShared->Newest;
}

TPicturePreview::TReader TPicturePreview::DefaultReader() {
  return [](const std::string& Path, int32_t Width, int32_t Height) {
    return ReadBmpPreview(Path, Width, Height);
  };
}

}  // namespace cube
