// Loading a bitmap by its name on Windows: UTF-8 names beyond ASCII and longer than MAX_PATH
// load; names that are no regular file on a disk (a directory, the devices, a pipe), a file that
// another program holds without sharing, and names that cannot be a file's are refused at once,
// with the message that names the file, and leave the image as it was. Nothing is opened that
// could act on being opened.
#include <gtest/gtest.h>

#define NOMINMAX 1
#define WIN32_LEAN_AND_MEAN
#include <windows.h>

#include <atomic>
#include <string>
#include <thread>
#include <vector>

#include "bitmap/Bitmap.h"
#include "os/FileOpenError.h"
#include "support/BmpWriter.h"

using namespace cube;

namespace {

std::wstring Wide(const std::string& utf8) {
  const int units = ::MultiByteToWideChar(CP_UTF8, 0, utf8.data(), int(utf8.size()), nullptr, 0);
  std::wstring wide(size_t(units), L'\0');
  ::MultiByteToWideChar(CP_UTF8, 0, utf8.data(), int(utf8.size()), wide.data(), units);
  return wide;
}

// The form of an absolute path that the wide calls take at any length.
std::wstring AnyLength(const std::string& utf8) {
  return L"\\\\?\\" + Wide(utf8);
}

std::string Unique(const std::string& name) {
  return ::testing::TempDir() + "cube_bitmap_" + std::to_string(::GetCurrentProcessId()) + "_" +
         name;
}

// A folder of the test's own, removed with its files at the end; its name may be long and hold
// any letters.
class Folder {
 public:
  explicit Folder(const std::vector<std::string>& Parts) {
    std::string path;
    for (const std::string& part : Parts) {
      path = path.empty() ? Unique(part) : path + "\\" + part;
      EXPECT_TRUE(::CreateDirectoryW(AnyLength(path).c_str(), nullptr)) << path;
      FFolders.push_back(path);
    }
  }
  ~Folder() {
    for (const std::string& file : FFiles)
      ::DeleteFileW(AnyLength(file).c_str());
    for (auto folder = FFolders.rbegin(); folder != FFolders.rend(); ++folder)
      ::RemoveDirectoryW(AnyLength(*folder).c_str());
  }
  std::string Path() const { return FFolders.back(); }
  // Writes Bytes to the file Name in the folder, and gives its path.
  std::string Write(const std::string& Name, const std::vector<uint8_t>& Bytes) {
    const std::string path = Path() + "\\" + Name;
    const HANDLE file = ::CreateFileW(AnyLength(path).c_str(), GENERIC_WRITE, 0, nullptr,
                                      CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    EXPECT_NE(file, INVALID_HANDLE_VALUE) << path;
    DWORD written = 0;
    EXPECT_TRUE(::WriteFile(file, Bytes.data(), DWORD(Bytes.size()), &written, nullptr));
    ::CloseHandle(file);
    FFiles.push_back(path);
    return path;
  }

 private:
  std::vector<std::string> FFolders;
  std::vector<std::string> FFiles;
};

std::vector<uint8_t> Picture(int32_t Width) {
  BmpSpec spec;
  spec.width = Width;
  spec.height = 3;
  return WriteBmp(spec);
}

// Expects the load of Name to fail at once with the message naming it (and giving Reason, when
// one is given), and the image to stay 7 wide.
void ExpectCannotOpen(TBitmap& b, const std::string& name, const std::string& reason = "") {
  try {
    b.LoadFromFile(name);
    ADD_FAILURE() << "opened " << name;
  } catch (const EFOpenError& e) {
    const std::string message = e.what();
    const std::string prefix = "Cannot open file \"" + name + "\". ";
    EXPECT_EQ(message.substr(0, prefix.size()), prefix) << message;
    EXPECT_GT(message.size(), prefix.size()) << "no reason given";
    if (!reason.empty()) {
      EXPECT_EQ(message.substr(prefix.size()), reason);
    }
  }
  EXPECT_EQ(b.Width(), 7) << "a failed open must not change the image: " << name;
}

// A named pipe that waits for a client, and notes whether one ever came. One that did is cut off
// again at once, so that a loader that opened it and now waits for bytes fails instead of
// hanging the test.
class PipeServer {
 public:
  explicit PipeServer(const std::string& Name)
      : FPipe(::CreateNamedPipeW(Wide(Name).c_str(), PIPE_ACCESS_DUPLEX | FILE_FLAG_OVERLAPPED,
                                 PIPE_TYPE_BYTE | PIPE_WAIT, 1, 4096, 4096, 0, nullptr)),
        FConnected(::CreateEventW(nullptr, TRUE, FALSE, nullptr)) {
    if (!Listening())
      return;
    FOverlapped.hEvent = FConnected;
    if (!::ConnectNamedPipe(FPipe, &FOverlapped) && ::GetLastError() == ERROR_PIPE_CONNECTED)
      ::SetEvent(FConnected);
    FWatcher = std::thread([this] {
      while (!FDone) {
        if (::WaitForSingleObject(FConnected, 10) == WAIT_OBJECT_0) {
          FOpened = true;
          ::DisconnectNamedPipe(FPipe);
          return;
        }
      }
    });
  }
  ~PipeServer() {
    FDone = true;
    if (FWatcher.joinable())
      FWatcher.join();
    if (Listening()) {
      ::CancelIo(FPipe);
      ::CloseHandle(FPipe);
    }
    if (FConnected != nullptr)
      ::CloseHandle(FConnected);
  }
  bool Listening() const { return FPipe != INVALID_HANDLE_VALUE && FConnected != nullptr; }
  bool Opened() const { return FOpened; }

 private:
  HANDLE FPipe;
  HANDLE FConnected;
  OVERLAPPED FOverlapped{};
  std::atomic<bool> FDone{false}, FOpened{false};
  std::thread FWatcher;
};

}  // namespace

// A folder whose name is not ASCII, and one so deep that the file's path is longer than
// MAX_PATH: the file loads, and a missing one is named in the message as it was given.
TEST(RegularFileName, NamesBeyondAsciiAndMaxPathLoad) {
  struct Case {
    const char* what;
    std::vector<std::string> folders;
  };
  const std::string long50(50, 'd');
  const Case cases[] = {
      {"letters beyond ASCII", {"Bilder Größe Ωμέγα テクスチャ"}},
      {"longer than MAX_PATH", {long50, long50, long50, long50, long50, long50}},
      {"both", {long50, long50, long50, long50, long50, "Ωμέγα テクスチャ"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Folder folder(c.folders);
    const std::string path = folder.Write("texture ✓.bmp", Picture(5));
    TBitmap b;
    b.LoadFromFile(path);
    EXPECT_EQ(b.Width(), 5);
    EXPECT_EQ(b.Height(), 3);
    if (c.folders.size() > 1) {
      EXPECT_GT(path.size(), size_t{MAX_PATH});
    }

    TBitmap seven;
    seven.LoadFromFile(folder.Write("seven.bmp", Picture(7)));
    ExpectCannotOpen(seven, folder.Path() + "\\missing ✗.bmp");
  }
}

TEST(RegularFileName, NamesThatAreNoRegularFileAreRefused) {
  Folder folder({"names"});
  TBitmap b;
  b.LoadFromFile(folder.Write("seven.bmp", Picture(7)));
  ASSERT_EQ(b.Width(), 7);

  const std::string pipe = "\\\\.\\pipe\\cube_bitmap_" + std::to_string(::GetCurrentProcessId());
  const PipeServer server(pipe);
  ASSERT_TRUE(server.Listening());
  struct Case {
    std::string name;
    std::string reason;  // empty: the system's own words
  };
  const Case cases[] = {
      {folder.Path(), "Is a directory"},
      {folder.Path() + "\\", "Is a directory"},
      {folder.Path() + "\\seven.bmp\\", ""},  // a file taken for a folder
      {"NUL", "Not a regular file"},
      {"CON", "Not a regular file"},
      {"COM1", "Not a regular file"},
      {"\\\\.\\NUL", "Not a regular file"},
      {folder.Path() + "\\nul.bmp", ""},  // the device before Windows 11, no file since
      {pipe, "Not a regular file"},
      {"\\\\?\\pipe\\x", "Not a regular file"},
      {"\\\\localhost\\pipe\\" + pipe.substr(9), "Not a regular file"},
      {"", ""},
      {"\xFF\xFE.bmp", ""},  // not UTF-8
      {folder.Path() + "\\no-such-file.bmp", ""},
      {"Z:\\no\\such\\folder\\" + std::string(300, 'x') + ".bmp", ""},
  };
  for (const Case& c : cases)
    ExpectCannotOpen(b, c.name, c.reason);
  EXPECT_FALSE(server.Opened()) << "the pipe was opened";
}

// Another program holds the file and shares it with nobody: refused at once, not waited for;
// once it lets go, the file loads.
TEST(RegularFileName, AFileHeldWithoutSharingIsRefusedUntilReleased) {
  Folder folder({"held"});
  const std::string path = folder.Write("held.bmp", Picture(5));
  TBitmap b;
  b.LoadFromFile(folder.Write("seven.bmp", Picture(7)));
  const HANDLE holder = ::CreateFileW(Wide(path).c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr,
                                      OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  ASSERT_NE(holder, INVALID_HANDLE_VALUE);
  ExpectCannotOpen(b, path);
  ::CloseHandle(holder);
  b.LoadFromFile(path);
  EXPECT_EQ(b.Width(), 5);
}
