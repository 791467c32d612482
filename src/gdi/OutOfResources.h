// The error raised when the system cannot supply a resource (a timer, a bitmap section); its text
// is what the error box shows.
#pragma once

#include <stdexcept>

class EOutOfResources : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};
