/*
 * Sets a file's immutable flag on construction, keeping any failure as text, and clears it on
 * destruction only if setting it succeeded.
 */
#include "immutable_file.h"

#include <fcntl.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace test_support {
namespace {

// Sets or clears the immutable flag of `path`; 0, or the errno of the failure.
int set_immutable(const std::string& path, bool on) {
  // Read-only, because an immutable file refuses opening for writing, even to clear the flag.
  const int fd = open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return errno;
  int error = 0;
  int flags = 0;
  if (ioctl(fd, FS_IOC_GETFLAGS, &flags) != 0) {
    // Saved now, since close() below may overwrite errno.
    error = errno;
  } else {
    // Changes one bit of the flags just read, so the file's others survive.
    flags = on ? flags | FS_IMMUTABLE_FL : flags & ~FS_IMMUTABLE_FL;
    if (ioctl(fd, FS_IOC_SETFLAGS, &flags) != 0) error = errno;
  }
  close(fd);
  return error;
}

}  // namespace

ImmutableFile::ImmutableFile(const std::string& path) : path_(path) {
  const int error = set_immutable(path_, true);
  if (error != 0) refusal_ = "cannot make " + path_ + " immutable: " + std::strerror(error);
}

ImmutableFile::~ImmutableFile() {
  if (refusal_.empty()) set_immutable(path_, false);
}

}  // namespace test_support
