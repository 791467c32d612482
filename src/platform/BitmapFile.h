// A bitmap file read by its name, through one open handle, so that it stays the same file however
// its name changes meanwhile. Only a regular file on a disk is opened: a pipe or a device could
// make a read wait until some other program acts, or do something of its own when opened, so
// anything else is refused before it is opened. Each system has its own implementation
// (BitmapFile.cpp for POSIX systems, win32/BitmapFile.cpp for Windows).
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "platform/BmpDecoder.h"

namespace cube {

class TBitmapFile final : public TBmpSource {
 public:
  // Opens Name (UTF-8 on Windows). Raises EFOpenError ("Cannot open file "Name". <reason>") for
  // a file that cannot be opened or is not a regular file, at once and without waiting for
  // anything, and EInvalidGraphic for one longer than a bitmap file can be.
  explicit TBitmapFile(const std::string& Name);

  uint64_t Size() const override { return FSize; }
  // Raises EFOpenError when the system fails the read.
  bool Read(uint64_t Offset, uint8_t* To, size_t Count) override;

 private:
  // The open file: a descriptor, or a Windows HANDLE; -1 for none on both. Closed by its
  // destructor, also when the constructor fails after opening.
  struct TOpenFile {
    intptr_t Value = -1;
    TOpenFile() = default;
    TOpenFile(const TOpenFile&) = delete;
    TOpenFile& operator=(const TOpenFile&) = delete;
    ~TOpenFile();
  };

  const std::string& FName;
  TOpenFile FFile;
  uint64_t FSize = 0;
};

}  // namespace cube
