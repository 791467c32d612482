// The dialog's preview: every call the dialog makes returns at once whatever the file does, only
// the newest selection is ever shown, and real files that the loader refuses show no picture.
#include <gtest/gtest.h>

#include <unistd.h>
#if !defined(_WIN32)
#include <sys/stat.h>
#endif

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <string>
#include <vector>

#include "bitmap/Bitmap.h"
#include "support/BmpWriter.h"
#include "window/PicturePreview.h"

using namespace cube;
using namespace std::chrono_literals;

namespace {

// A gate that readers wait at until the test opens it, and what they were asked to read.
struct Gate {
  std::mutex lock;
  std::condition_variable changed;
  bool open = false;
  std::vector<std::string> read;
  int finished = 0;

  TPicturePreview::TReader Reader() {
    return [this](const std::string& path, int32_t, int32_t) {
      std::unique_lock hold(lock);
      read.push_back(path);
      changed.notify_all();
      changed.wait(hold, [&] { return open; });
      ++finished;
      changed.notify_all();
      TBmpPreview picture;
      picture.Width = picture.Height = 1;
      picture.Pixels = {uint32_t(path.size())};  // says which file it was read from
      return picture;
    };
  }
  // Waits (with a limit far beyond anything a working program needs) until Done holds.
  template <class F>
  bool WaitFor(F Done) {
    std::unique_lock hold(lock);
    return changed.wait_for(hold, 60s, [&] { return Done(); });
  }
  void Open() {
    const std::lock_guard hold(lock);
    open = true;
    changed.notify_all();
  }
};

// Counts the notices the preview sends, as a dialog would receive them.
struct Notices {
  std::mutex lock;
  std::condition_variable changed;
  int count = 0;
  std::function<void()> Ready() {
    return [this] {
      const std::lock_guard hold(lock);
      ++count;
      changed.notify_all();
    };
  }
  bool WaitFor(int n) {
    std::unique_lock hold(lock);
    return changed.wait_for(hold, 60s, [&] { return count >= n; });
  }
};

}  // namespace

TEST(PicturePreview, NeverWaitsForAReadThatHangs) {
  Gate gate;
  Notices notices;
  {
    TPicturePreview preview(notices.Ready(), gate.Reader());
    preview.Select("hangs.bmp", 160, 160);
    ASSERT_TRUE(gate.WaitFor([&] { return gate.read.size() == 1; }));
    // The read hangs; the dialog goes on selecting, asking and, at last, closing.
    EXPECT_TRUE(preview.Reading());
    EXPECT_FALSE(preview.TakeResult());
    preview.Select("next.bmp", 160, 160);
    EXPECT_TRUE(preview.Reading());
  }
  // The read ends after the dialog has gone: nobody is told, and nothing more is read.
  gate.Open();
  ASSERT_TRUE(gate.WaitFor([&] { return gate.finished == 1; }));
  std::this_thread::sleep_for(50ms);  // a little time for a wrong notice or read to show
  EXPECT_EQ(notices.count, 0);
  EXPECT_EQ(gate.read, std::vector<std::string>{"hangs.bmp"});
}

TEST(PicturePreview, ShowsOnlyTheNewestSelection) {
  Gate gate;
  Notices notices;
  TPicturePreview preview(notices.Ready(), gate.Reader());
  preview.Select("a.bmp", 160, 160);
  ASSERT_TRUE(gate.WaitFor([&] { return gate.read.size() == 1; }));
  preview.Select("bb.bmp", 160, 160);
  preview.Select("cccc.bmp", 160, 160);
  gate.Open();
  ASSERT_TRUE(notices.WaitFor(1));
  const std::optional<TBmpPreview> shown = preview.TakeResult();
  ASSERT_TRUE(shown);
  EXPECT_EQ(shown->Pixels, std::vector<uint32_t>{8}) << "the picture of cccc.bmp";
  EXPECT_FALSE(preview.Reading());
  EXPECT_FALSE(preview.TakeResult()) << "taken once";
  // a.bmp's picture was dropped, bb.bmp never read; only the newest one was announced.
  EXPECT_EQ(gate.read, (std::vector<std::string>{"a.bmp", "cccc.bmp"}));
  EXPECT_EQ(notices.count, 1);
  // Selecting nothing shows no picture at once, and drops nothing that is still to come.
  preview.Select("", 160, 160);
  const std::optional<TBmpPreview> none = preview.TakeResult();
  ASSERT_TRUE(none);
  EXPECT_EQ(none->Width, 0);
}

// Real files through the program's own reader: only what the loader takes has a picture, and a
// file that could block a reader, or is huge, gives its answer as fast as any other.
TEST(PicturePreview, RealFilesShowWhatTheLoaderReads) {
  namespace fs = std::filesystem;
  const fs::path folder =
      fs::path(::testing::TempDir()) / ("cube_preview_" + std::to_string(::getpid()));
  fs::create_directories(folder);
  auto write = [&](const std::string& name, const std::vector<uint8_t>& bytes) {
    const std::string path = (folder / name).string();
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    return path;
  };
  BmpSpec photo;
  photo.width = 8000;
  photo.height = 6000;
  // A 2 x 2 PNG, renamed: the loader refuses it.
  const std::vector<uint8_t> png = {
      0x89, 0x50, 0x4E, 0x47, 0x0D, 0x0A, 0x1A, 0x0A, 0x00, 0x00, 0x00, 0x0D, 0x49, 0x48, 0x44,
      0x52, 0x00, 0x00, 0x00, 0x02, 0x00, 0x00, 0x00, 0x02, 0x08, 0x02, 0x00, 0x00, 0x00, 0xFD,
      0xD4, 0x9A, 0x73, 0x00, 0x00, 0x00, 0x11, 0x49, 0x44, 0x41, 0x54, 0x78, 0x9C, 0x63, 0xF8,
      0xCF, 0xC0, 0x00, 0x44, 0x0C, 0x60, 0xF2, 0x3F, 0x00, 0x1B, 0xF2, 0x03, 0xFD, 0xF3, 0xE7,
      0x4B, 0xB1, 0x00, 0x00, 0x00, 0x00, 0x49, 0x45, 0x4E, 0x44, 0xAE, 0x42, 0x60, 0x82};
  // A header that claims 60000 x 60000 in 60 bytes.
  std::vector<uint8_t> claim = WriteBmp(BmpSpec{});
  claim.resize(60);
  PutU32(claim, 18, 60000);
  PutU32(claim, 22, 60000);
  // 30000 x 30000 texels in a 2.7 GB file of holes: it loads, and it previews from 160 rows.
  BmpSpec hugeSpec;
  hugeSpec.width = 30000;
  hugeSpec.height = 30000;
  hugeSpec.pixelData = std::vector<uint8_t>{};
  std::vector<uint8_t> hugeHead = WriteBmp(hugeSpec);
  const uint64_t hugeSize = hugeHead.size() + uint64_t(90000) * 30000;
  PutU32(hugeHead, 2, uint32_t(hugeSize));
  const std::string huge = write("huge.bmp", hugeHead);
  fs::resize_file(huge, hugeSize);
  // Longer than any bitmap file can be.
  const std::string tooLong = write("too-long.bmp", WriteBmp(BmpSpec{}));
  fs::resize_file(tooLong, (uint64_t{1} << 32) + 10);

  struct Case {
    std::string what, path;
    int32_t width, height;  // 0 x 0: "(None)"
  };
  std::vector<Case> cases = {
      {"a photo", write("photo.bmp", WriteBmp(photo)), 160, 120},
      {"a test card", write("card.bmp", WriteBmp(BmpSpec{})), 160, 120},
      {"a huge file", huge, 160, 160},
      {"a renamed PNG", write("picture.bmp", png), 0, 0},
      {"a huge header", write("claim.bmp", claim), 0, 0},
      {"a file too long to be a bitmap", tooLong, 0, 0},
      {"an empty file", write("empty.bmp", {}), 0, 0},
      {"a folder", folder.string(), 0, 0},
      {"no such file", (folder / "missing.bmp").string(), 0, 0},
  };
#if defined(_WIN32)
  cases.push_back({"a device", "NUL", 0, 0});
#else
  // Opened by a reader, either would wait for a writer or never end.
  const std::string fifo = (folder / "fifo.bmp").string();
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  cases.push_back({"a FIFO with no writer", fifo, 0, 0});
  cases.push_back({"a device", "/dev/zero", 0, 0});
#endif
  for (const Case& c : cases) {
    Notices notices;
    TPicturePreview preview(notices.Ready());
    preview.Select(c.path, 160, 160);
    ASSERT_TRUE(notices.WaitFor(1)) << c.what << ": no answer";
    const std::optional<TBmpPreview> shown = preview.TakeResult();
    ASSERT_TRUE(shown) << c.what;
    EXPECT_EQ(shown->Width, c.width) << c.what;
    EXPECT_EQ(shown->Height, c.height) << c.what;
    // What previews is what loads.
    bool loads = true;
    try {
      TBitmap image;
      if (c.path != huge)  // 2.7 GB of memory; its header is the photo's kind
        image.LoadFromFile(c.path);
    } catch (const std::exception&) {
      loads = false;
    }
    EXPECT_EQ(loads, c.width > 0 || c.what == "an empty file") << c.what;
  }
  fs::remove_all(folder);
}
