// The one file that the program reads, taken whole into memory.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace explain {

// A file's bytes, followed by a 0 byte that the readers take as their end
// mark (std::string keeps one after its last character). Copied, not mapped:
// a mapped file that someone truncates while it is read ends the process with
// SIGBUS, and the copy costs little beside reading the numbers.
class InputBytes {
 public:
  std::string_view view() const { return copy_; }

 private:
  friend bool ReadInputFile(const std::string& path, InputBytes* bytes, std::string* reason);
  std::string copy_;
};

// Reads all of `path` into `bytes`. On failure returns false and puts a short
// reason in `reason` ("is a directory", "No such file or directory", ...).
bool ReadInputFile(const std::string& path, InputBytes* bytes, std::string* reason);

}  // namespace explain
