// A file read by its name, through one open handle, so that it stays the same file however its
// name changes meanwhile. Only a regular file on a disk is opened: a pipe or a device could make
// a read wait until some other program acts, or do something of its own when opened, so anything
// else is refused before it is opened. Each system has its own implementation (posix/, win32/).
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace cube {

class TRegularFile {
 public:
  // Opens Name (UTF-8 on Windows). Raises EFOpenError ("Cannot open file "Name". <reason>") for
  // a file that cannot be opened or is not a regular file, at once and without waiting for
  // anything.
  explicit TRegularFile(const std::string& Name);
  ~TRegularFile();
  TRegularFile(const TRegularFile&) = delete;
  TRegularFile& operator=(const TRegularFile&) = delete;

  // The size when it was opened.
  uint64_t Size() const { return FSize; }
  // Copies Count bytes from Offset into To. False when the file ends before them (it has shrunk
  // since it was opened); raises EFOpenError when the system fails the read.
  bool Read(uint64_t Offset, uint8_t* To, size_t Count);

 private:
  // Closes what the constructor opened, also when it fails after opening.
  void Close();

  std::string FName;
  // A descriptor, or a Windows HANDLE; -1 for none on both.
  intptr_t FHandle = -1;
  uint64_t FSize = 0;
};

}  // namespace cube
