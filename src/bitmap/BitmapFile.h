// A bitmap file as the decoder reads it: a regular file, refused before anything is read when it
// is longer than a bitmap file can be.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "bitmap/BmpDecoder.h"
#include "os/RegularFile.h"

namespace cube {

class TBitmapFile final : public TBmpSource {
 public:
  // Raises EFOpenError for a file that cannot be opened or is not a regular file, and
  // EInvalidGraphic for one longer than a bitmap file can be.
  explicit TBitmapFile(const std::string& Name);

  uint64_t Size() const override { return FFile.Size(); }
  bool Read(uint64_t Offset, uint8_t* To, size_t Count) override {
    return FFile.Read(Offset, To, Count);
  }

 private:
  TRegularFile FFile;
};

}  // namespace cube
