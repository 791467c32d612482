#include "os/WholeFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <vector>

namespace cube {

namespace {

[[noreturn]] void CannotWrite(const std::string& name, int error) {
  throw EWriteError("cannot write " + name + ": " + std::strerror(error));
}

// The folder part of a path, with its closing slash; empty for a name in the working folder.
std::string FolderOf(const std::string& path) {
  const size_t slash = path.rfind('/');
  return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

// The file a name stands for: symbolic links followed to their end, a relative link taken from
// the link's own folder. A link that leads to no file gives the name it leads to, which the
// write then creates.
std::string LinkTarget(const std::string& name) {
  std::string path = name;
  // The system's own limit on links in a row.
  for (int links = 0; links <= 40; ++links) {
    struct stat info {};
    if (::lstat(path.c_str(), &info) != 0 || !S_ISLNK(info.st_mode))
      return path;
    std::vector<char> text(size_t(info.st_size > 0 ? info.st_size : 255) + 1);
    ssize_t length;
    while ((length = ::readlink(path.c_str(), text.data(), text.size())) >= ssize_t(text.size()))
      text.resize(text.size() * 2);  // the link grew since it was looked at
    if (length < 0)
      CannotWrite(name, errno);
    const std::string target(text.data(), size_t(length));
    path = target.starts_with('/') ? target : FolderOf(path) + target;
  }
  CannotWrite(name, ELOOP);
}

// Writes every byte, however the system splits the writes; false with errno set when one fails.
bool WriteAll(int file, std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t n = ::write(file, bytes.data(), bytes.size());
    if (n < 0 && errno == EINTR)
      continue;
    if (n < 0)
      return false;
    bytes.remove_prefix(size_t(n));
  }
  return true;
}

// A device or a pipe: written as it is, since there is no file to put in its place.
void WriteInPlace(const std::string& name, const std::string& target, std::string_view bytes) {
  const int file = ::open(target.c_str(), O_WRONLY | O_CLOEXEC | O_NOCTTY);
  if (file < 0)
    CannotWrite(name, errno);
  const bool written = WriteAll(file, bytes);
  const int error = errno;
  // A close can report a write that failed after it was accepted.
  if (::close(file) != 0 && written)
    CannotWrite(name, errno);
  if (!written)
    CannotWrite(name, error);
}

// A new file beside Target, named after it and hidden (a leading dot), made with the mode a new
// file gets (what the umask lets of 0666). Sets Path to its name.
int NewFileBeside(const std::string& name, const std::string& target, std::string& path) {
  const std::string folder = FolderOf(target);
  // Short enough for any file system's longest name, however long the target's own is.
  const std::string base = target.substr(folder.size()).substr(0, 200);
  for (int attempt = 0;; ++attempt) {
    path = folder + "." + base + "." + std::to_string(::getpid()) + "-" + std::to_string(attempt);
    const int file = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (file >= 0)
      return file;
    if (errno != EEXIST || attempt == 100)
      CannotWrite(name, errno);
  }
}

}  // namespace

void WriteWholeFile(const std::string& Name, std::string_view Bytes) {
  const std::string target = LinkTarget(Name);
  struct stat old {};
  const bool exists = ::stat(target.c_str(), &old) == 0;
  if (exists && S_ISDIR(old.st_mode))
    CannotWrite(Name, EISDIR);
  if (exists && !S_ISREG(old.st_mode)) {
    WriteInPlace(Name, target, Bytes);
    return;
  }

  std::string path;
  const int file = NewFileBeside(Name, target, path);
  // Each step runs only when the ones before it succeeded; the first failure is the reason.
  // A file that is replaced keeps its permissions; the close is checked as well, since some file
  // systems report a failed write only there.
  bool done = (!exists || ::fchmod(file, old.st_mode & 07777) == 0) && WriteAll(file, Bytes) &&
              ::fsync(file) == 0;
  int error = errno;
  if (::close(file) != 0 && done) {
    done = false;
    error = errno;
  }
  if (done && ::rename(path.c_str(), target.c_str()) != 0) {
    done = false;
    error = errno;
  }
  if (!done) {
    ::unlink(path.c_str());
    CannotWrite(Name, error);
  }
}

}  // namespace cube
