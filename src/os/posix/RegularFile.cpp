#include "os/RegularFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "os/FileOpenError.h"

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

TRegularFile::TRegularFile(const std::string& Name) : FName(Name) {
  // A FIFO or a device would block in open() or read() until some other process acts, or opening
  // it could do something of its own; so the type is checked before opening, and the open cannot
  // block should the name be replaced in between.
  struct stat named {};
  if (::stat(Name.c_str(), &named) != 0)
    CannotOpen(Name, errno);
  if (!S_ISREG(named.st_mode))
    NotARegularFile(Name, named.st_mode);
  const int file = ::open(Name.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
  if (file < 0)
    CannotOpen(Name, errno);
  FHandle = file;
  struct stat info {};
  const bool known = ::fstat(file, &info) == 0;
  const int error = errno;
  if (!known || !S_ISREG(info.st_mode)) {
    Close();  // a constructor that throws leaves no destructor to run
    if (!known)
      CannotOpen(Name, error);
    NotARegularFile(Name, info.st_mode);
  }
  FSize = static_cast<uint64_t>(info.st_size);
}

bool TRegularFile::Read(uint64_t Offset, uint8_t* To, size_t Count) {
  while (Count > 0) {
    const ssize_t n = ::pread(static_cast<int>(FHandle), To, Count, static_cast<off_t>(Offset));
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

TRegularFile::~TRegularFile() {
  Close();
}

void TRegularFile::Close() {
  if (FHandle >= 0)
    ::close(static_cast<int>(FHandle));
  FHandle = -1;
}

}  // namespace cube
