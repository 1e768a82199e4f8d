// Writing the file to standard output in large blocks, as bytes: the same on
// Windows, where standard output is put in binary mode first.
#pragma once

#include <string>
#include <string_view>

namespace gen {

class StandardOutput {
 public:
  // Binary standard output, and a closed pipe reported as a failed write
  // (EPIPE) instead of ending the process.
  StandardOutput();

  // False once a write has failed; reason() then says why.
  bool Write(std::string_view bytes);
  // Flushes what the C library still holds; false when that fails.
  bool Flush();
  const std::string& reason() const { return reason_; }

 private:
  bool Failed();
  std::string reason_;
};

}  // namespace gen
