// The error a bitmap that cannot be read raises; its text is what the error box shows.
#pragma once

#include <stdexcept>

// An image file that is not a bitmap this program can read.
class EInvalidGraphic : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

namespace cube {
inline constexpr const char* kInvalidBitmapMessage = "Bitmap image is not valid";
}  // namespace cube
