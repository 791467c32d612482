#include "platform/Bitmap.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "platform/BmpDecoder.h"
#include "platform/Exceptions.h"

namespace {

using cube::DecodeBmp;
using cube::kInvalidBitmapMessage;
using cube::TDecodedBitmap;

[[noreturn]] void CannotOpen(const std::string& name, const char* reason) {
  throw EFOpenError("Cannot open file \"" + name + "\". " + reason);
}

[[noreturn]] void CannotOpen(const std::string& name, int error) {
  CannotOpen(name, std::strerror(error));
}

[[noreturn]] void NotARegularFile(const std::string& name, mode_t mode) {
  if (S_ISDIR(mode))
    CannotOpen(name, EISDIR);
  CannotOpen(name, "Not a regular file");
}

// The whole file, read through one descriptor so that its size cannot change under us.
std::vector<uint8_t> ReadFile(const std::string& name) {
  // Only a regular file is read. A FIFO or a device would block in open() or read() until some
  // other process acts, or opening it could do something of its own; so the type is checked
  // before opening, and the open cannot block should the name be replaced in between.
  struct stat named {};
  if (::stat(name.c_str(), &named) != 0)
    CannotOpen(name, errno);
  if (!S_ISREG(named.st_mode))
    NotARegularFile(name, named.st_mode);
  const int fd = ::open(name.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
  if (fd < 0)
    CannotOpen(name, errno);
  struct FdCloser {
    int fd;
    ~FdCloser() { ::close(fd); }
  } closer{fd};
  struct stat info {};
  if (::fstat(fd, &info) != 0)
    CannotOpen(name, errno);
  if (!S_ISREG(info.st_mode))
    NotARegularFile(name, info.st_mode);
  // A bitmap file records its size in 32 bits; anything longer is not one, and is not read.
  if (info.st_size > int64_t{UINT32_MAX})
    throw EInvalidGraphic(kInvalidBitmapMessage);
  std::vector<uint8_t> bytes(static_cast<size_t>(info.st_size));
  size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t n = ::read(fd, bytes.data() + done, bytes.size() - done);
    if (n < 0 && errno == EINTR)
      continue;
    if (n < 0)
      CannotOpen(name, errno);
    if (n == 0)
      break;  // shrank while reading: decode what is there, which will be found short
    done += static_cast<size_t>(n);
  }
  bytes.resize(done);
  return bytes;
}

}  // namespace

void TBitmap::LoadFromFile(const std::string& FileName) {
  const std::vector<uint8_t> bytes = ReadFile(FileName);
  LoadFromMemory(bytes.data(), bytes.size());
}

void TBitmap::LoadFromMemory(const uint8_t* Data, size_t Size) {
  TDecodedBitmap decoded = DecodeBmp(Data, Size);  // throws before anything here changes
  FWidth = decoded.Width;
  FHeight = decoded.Height;
  FPixelFormat = decoded.PixelFormat;
  FBottomUp = decoded.BottomUp;
  FStride = decoded.Stride;
  FPixels = std::move(decoded.Pixels);
  FContentId = NewContentId();
}

const uint8_t* TBitmap::ScanLine(int32_t Row) const {
  if (Row < 0 || Row >= FHeight)
    throw EInvalidGraphic("Scan line index out of range");
  const size_t memoryRow = FBottomUp ? size_t(FHeight - 1 - Row) : size_t(Row);
  return FPixels.data() + memoryRow * FStride;
}

cube::TTextureImage TBitmap::TextureImage() const {
  cube::TTextureImage view;
  view.Width = FWidth;
  view.Height = FHeight;
  view.Is24Bit = FPixelFormat == pf24bit;
  view.ScanLine0 = FHeight > 0 ? ScanLine(0) : nullptr;
  view.Stride = static_cast<ptrdiff_t>(FStride);
  view.BottomUp = FBottomUp;
  view.ContentId = FContentId;
  return view;
}

uint64_t TBitmap::NewContentId() {
  // One thread: a plain count from 1 never repeats within a run.
  static uint64_t last = 0;
  return ++last;
}
