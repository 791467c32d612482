// The error a file that cannot be opened for reading raises; its text is what the error box shows.
#pragma once

#include <stdexcept>

class EFOpenError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};
