// A file made immutable for as long as the object lives (the file system's
// immutable flag, as `chattr +i` sets it): no process can write, truncate or
// delete it, root included. Windows programs run under wine as root ignore a
// missing write permission, so this is how a test gives them a file that the
// host refuses to write.
#pragma once

#include <string>

namespace test_support {

class ImmutableFile {
 public:
  explicit ImmutableFile(const std::string& path);
  ~ImmutableFile();  // clears the flag again, so the file can be removed
  ImmutableFile(const ImmutableFile&) = delete;
  ImmutableFile& operator=(const ImmutableFile&) = delete;

  // Empty when the flag is set; otherwise why it could not be (no privilege,
  // or a file system without the flag).
  const std::string& refusal() const { return refusal_; }

 private:
  std::string path_;
  std::string refusal_;
};

}  // namespace test_support
