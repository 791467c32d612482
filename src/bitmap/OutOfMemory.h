// The error a load raises when the image does not fit in the memory the program can have; its
// text, which names the file, is what the error box shows.
#pragma once

#include <stdexcept>
#include <string>

class EOutOfMemory : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

namespace cube {
inline std::string NotEnoughMemoryToLoad(const std::string& FileName) {
  return "Not enough memory to load \"" + FileName + "\"";
}
}  // namespace cube
