// The one file that the program reads, taken whole into memory.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace explain {

// A file's bytes, followed by a 0 byte that the readers take as their end
// mark. A regular file is mapped rather than copied: for the largest task
// files the copy and its page faults cost as much as reading the numbers.
class InputBytes {
 public:
  InputBytes() = default;
  InputBytes(const InputBytes&) = delete;
  InputBytes& operator=(const InputBytes&) = delete;
  ~InputBytes();

  std::string_view view() const { return mapped_ != nullptr ? std::string_view(mapped_, size_) : std::string_view(copy_); }

 private:
  friend bool ReadInputFile(const std::string& path, InputBytes* bytes, std::string* reason);
  const char* mapped_ = nullptr;
  std::size_t size_ = 0;
  std::string copy_;  // when not mapped
};

// Reads all of `path` into `bytes`. On failure returns false and puts a short
// reason in `reason` ("is a directory", "No such file or directory", ...).
bool ReadInputFile(const std::string& path, InputBytes* bytes, std::string* reason);

}  // namespace explain
