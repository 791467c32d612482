#include "platform/BitmapFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "platform/Exceptions.h"

namespace cube {

namespace {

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

}  // namespace

TBitmapFile::TBitmapFile(const std::string& Name) : FName(Name) {
  // A FIFO or a device would block in open() or read() until some other process acts, or opening
  // it could do something of its own; so the type is checked before opening, and the open cannot
  // block should the name be replaced in between.
  struct stat named {};
  if (::stat(Name.c_str(), &named) != 0)
    CannotOpen(Name, errno);
  if (!S_ISREG(named.st_mode))
    NotARegularFile(Name, named.st_mode);
  FFile.Value = ::open(Name.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
  if (FFile.Value < 0)
    CannotOpen(Name, errno);
  struct stat info {};
  if (::fstat(static_cast<int>(FFile.Value), &info) != 0)
    CannotOpen(Name, errno);
  if (!S_ISREG(info.st_mode))
    NotARegularFile(Name, info.st_mode);
  // A bitmap file records its size in 32 bits; anything longer is not one, and is not read.
  if (info.st_size > int64_t{UINT32_MAX})
    throw EInvalidGraphic(kInvalidBitmapMessage);
  FSize = static_cast<uint64_t>(info.st_size);
}

bool TBitmapFile::Read(uint64_t Offset, uint8_t* To, size_t Count) {
  while (Count > 0) {
    const ssize_t n = ::pread(static_cast<int>(FFile.Value), To, Count, static_cast<off_t>(Offset));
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

TBitmapFile::TOpenFile::~TOpenFile() {
  if (Value >= 0)
    ::close(static_cast<int>(Value));
}

}  // namespace cube
