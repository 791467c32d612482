#include "bitmap/BitmapFile.h"

#include "bitmap/InvalidGraphic.h"

namespace cube {

TBitmapFile::TBitmapFile(const std::string& Name) : FFile(Name) {
  // A bitmap file records its size in 32 bits; anything longer is not one, and is not read.
  if (FFile.Size() > UINT32_MAX)
    throw EInvalidGraphic(kInvalidBitmapMessage);
}

}  // namespace cube
