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

void PrepareStandardOutput() {
#ifdef SIGPIPE
  std::signal(SIGPIPE, SIG_IGN);
#endif
#ifdef _WIN32
  _setmode(_fileno(stdout), _O_BINARY);
#endif
}

bool WriteStandardOutput(const std::string& bytes, std::string* reason) {
  errno = 0;
  const std::size_t written = std::fwrite(bytes.data(), 1, bytes.size(), stdout);
  const bool flushed = std::fflush(stdout) == 0;
  if (written == bytes.size() && flushed && !std::ferror(stdout)) return true;
  *reason = errno != 0 ? std::strerror(errno) : "the write failed";
  return false;
}

}  // namespace gen
