/*
 * Replaces a file through a temporary one, and compares files by identity, using POSIX calls. The
 * write keeps its first error in one variable: a nonzero value skips the remaining writes and the
 * rename, and at the end removes the temporary file.
 */
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <vector>

#include "replace_file.h"

namespace explain {

bool WriteWholeFile(const std::string& path, std::string_view bytes, std::string* reason) {
  // A directory named as the output would take the new file inside it.
  struct stat existing {};
  if (stat(path.c_str(), &existing) == 0 && S_ISDIR(existing.st_mode)) {
    *reason = std::strerror(EISDIR);
    return false;
  }
  std::vector<char> temporary(path.begin(), path.end());
  // The target's own directory, since rename cannot cross file systems.
  for (const char c : std::string_view(".part-XXXXXX")) temporary.push_back(c);
  temporary.push_back('\0');
  const int fd = mkstemp(temporary.data());
  if (fd < 0) {
    *reason = std::strerror(errno);
    return false;
  }
  // The mode a file created the ordinary way would have.
  const mode_t mask = umask(0);
  // The mask can be read only by setting it, so the old one is put back at once.
  umask(mask);
  // mkstemp creates the file with mode 0600; a mask of 022 makes it 0644 here.
  int failure = fchmod(fd, 0666 & ~mask) == 0 ? 0 : errno;
  // write may take fewer bytes than asked, so each round goes on from `done`.
  for (std::size_t done = 0; failure == 0 && done < bytes.size();) {
    const ssize_t n = write(fd, bytes.data() + done, bytes.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) failure = n < 0 ? errno : EIO;
    if (n > 0) done += static_cast<std::size_t>(n);
  }
  if (close(fd) != 0 && failure == 0) failure = errno;
  if (failure == 0 && rename(temporary.data(), path.c_str()) != 0) failure = errno;
  if (failure != 0) {
    unlink(temporary.data());
    *reason = std::strerror(failure);
    return false;
  }
  return true;
}

bool SameFile(const std::string& a, const std::string& b) {
  struct stat first {}, second {};
  // Device and inode together identify a file; a name that stat cannot resolve gives false.
  return stat(a.c_str(), &first) == 0 && stat(b.c_str(), &second) == 0 && first.st_dev == second.st_dev &&
         first.st_ino == second.st_ino;
}

}  // namespace explain
