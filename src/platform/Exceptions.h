// The errors the platform's objects raise; their text is what the error box shows.
#pragma once

#include <stdexcept>
#include <string>

// An image file that is not a bitmap this program can read.
class EInvalidGraphic : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// A file that cannot be opened for reading.
class EFOpenError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// The system cannot supply a resource (a timer, a bitmap section).
class EOutOfResources : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

namespace cube {
inline constexpr const char* kInvalidBitmapMessage = "Bitmap image is not valid";
}  // namespace cube
