/*
 * Passes bytes to the C library's standard output and keeps the first failure: once reason_ is
 * set, later calls return false without writing.
 */
#include "output.h"

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>

#ifdef _WIN32
#include <fcntl.h>
#include <io.h>
#endif

namespace gen {

StandardOutput::StandardOutput() {
#ifdef SIGPIPE
  std::signal(SIGPIPE, SIG_IGN);
#endif
#ifdef _WIN32
  _setmode(_fileno(stdout), _O_BINARY);
#endif
}

bool StandardOutput::Failed() {
  // errno was cleared before the call, so 0 means no cause is known; reason_ must still become
  // non-empty to mark the failure.
  if (reason_.empty()) reason_ = errno != 0 ? std::strerror(errno) : "the write failed";
  return false;
}

bool StandardOutput::Write(std::string_view bytes) {
  if (!reason_.empty()) return false;
  errno = 0;
  if (std::fwrite(bytes.data(), 1, bytes.size(), stdout) != bytes.size()) return Failed();
  return true;
}

bool StandardOutput::Flush() {
  if (!reason_.empty()) return false;
  errno = 0;
  if (std::fflush(stdout) != 0 || std::ferror(stdout)) return Failed();
  return true;
}

}  // namespace gen
