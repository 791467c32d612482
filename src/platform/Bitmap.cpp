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

// A bitmap file read through one descriptor, so that it stays the same file however its name
// changes meanwhile.
class FileSource final : public cube::TBmpSource {
 public:
  explicit FileSource(const std::string& name) : FName(name) {
    // Only a regular file is read. A FIFO or a device would block in open() or read() until
    // some other process acts, or opening it could do something of its own; so the type is
    // checked before opening, and the open cannot block should the name be replaced in between.
    struct stat named {};
    if (::stat(name.c_str(), &named) != 0)
      CannotOpen(name, errno);
    if (!S_ISREG(named.st_mode))
      NotARegularFile(name, named.st_mode);
    FFile.fd = ::open(name.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (FFile.fd < 0)
      CannotOpen(name, errno);
    struct stat info {};
    if (::fstat(FFile.fd, &info) != 0)
      CannotOpen(name, errno);
    if (!S_ISREG(info.st_mode))
      NotARegularFile(name, info.st_mode);
    // A bitmap file records its size in 32 bits; anything longer is not one, and is not read.
    if (info.st_size > int64_t{UINT32_MAX})
      throw EInvalidGraphic(kInvalidBitmapMessage);
    FSize = static_cast<uint64_t>(info.st_size);
  }

  uint64_t Size() const override { return FSize; }

  bool Read(uint64_t Offset, uint8_t* To, size_t Count) override {
    while (Count > 0) {
      const ssize_t n = ::pread(FFile.fd, To, Count, static_cast<off_t>(Offset));
      if (n < 0 && errno == EINTR)
        continue;
      if (n < 0)
        CannotOpen(FName, errno);
      if (n == 0)
        return false;  // shrank since its size was taken
      To += n;
      Offset += static_cast<uint64_t>(n);
      Count -= static_cast<size_t>(n);
    }
    return true;
  }

 private:
  struct Descriptor {
    int fd = -1;
    Descriptor() = default;
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    ~Descriptor() {
      if (fd >= 0)
        ::close(fd);
    }
  };

  const std::string& FName;
  Descriptor FFile;  // closed also when the constructor fails after opening
  uint64_t FSize = 0;
};

}  // namespace

void TBitmap::LoadFromFile(const std::string& FileName) {
  FileSource source(FileName);
  Take(DecodeBmp(source));
}

void TBitmap::LoadFromMemory(const uint8_t* Data, size_t Size) {
  Take(DecodeBmp(Data, Size));
}

void TBitmap::Take(TDecodedBitmap&& Decoded) {
  FWidth = Decoded.Width;
  FHeight = Decoded.Height;
  FPixelFormat = Decoded.PixelFormat;
  FBottomUp = Decoded.BottomUp;
  FStride = Decoded.Stride;
  FPixels = std::move(Decoded.Pixels);
  FContentId = NewContentId();
}

const uint8_t* TBitmap::ScanLine(int32_t Row) const {
  if (Row < 0 || Row >= FHeight)
    throw EInvalidGraphic("Scan line index out of range");
  const size_t memoryRow = FBottomUp ? size_t(FHeight - 1 - Row) : size_t(Row);
  return FPixels.Data() + memoryRow * FStride;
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
