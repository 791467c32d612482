// A file written whole or not at all. The bytes go to a new file beside the one named, which
// takes the name only once every byte of it is written, flushed to the disk and closed: a
// failure at any step leaves the name as it was (the old file, or none) and nothing beside it.
// Each system has its own implementation (posix/, win32/).
#pragma once

#include <stdexcept>
#include <string>
#include <string_view>

namespace cube {

// Its text is "cannot write NAME: REASON", the reason in the system's words.
class EWriteError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Makes Bytes the whole content of the file Name (UTF-8 on Windows), or raises EWriteError. A
// name that is a symbolic link writes the file it leads to, and stays a link. A name that is a
// device or a pipe has no file to replace: the bytes are written to it as they are, every write
// and the close checked.
void WriteWholeFile(const std::string& Name, std::string_view Bytes);

}  // namespace cube
