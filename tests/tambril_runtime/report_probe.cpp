// A small program over the run-time layers, for the tests of the two ends of
// the process. Run in a directory that holds "probe.case"; its first word
// picks what the program does. Before a failing check the program writes
// "probe.where": the return location of its main program ("main"), that of
// the nested routine when it runs ("nested"), and the address of one routine
// of the program ("base"), each as HEXSTR, so a test can check the report's
// lines against them and compare code locations between runs whatever the
// load address.
#include <fcntl.h>
#include <unistd.h>

#include <cstdint>
#include <cstring>

#include "runtime_error.h"
#include "text_file.h"

namespace {

TEXT F;
char where[64];
int where_length = 0;

void note(const char* label, std::uintptr_t location) {
  char hex[9];
  HEXSTR(location, hex);
  const std::size_t label_length = std::strlen(label);
  std::memcpy(where + where_length, label, label_length);
  where_length += static_cast<int>(label_length);
  std::memcpy(where + where_length, hex, 8);
  where_length += 8;
  where[where_length++] = '\n';
  const int fd = ::open("probe.where", O_WRONLY | O_CREAT | O_TRUNC, 0644);
  if (fd >= 0) {
    if (::write(fd, where, static_cast<std::size_t>(where_length)) != where_length) ::_exit(120);
    ::close(fd);
  }
}

[[gnu::noinline]] void nested_range_error() {
  CallLevel level(__builtin_return_address(0));
  note("nested ", reinterpret_cast<std::uintptr_t>(__builtin_return_address(0)));
  RANGEERROR();
}

bool is(const char* chosen, const char* name) { return std::strcmp(chosen, name) == 0; }

}  // namespace

int main() {
  CallLevel level(__builtin_return_address(0));
  note("main ", reinterpret_cast<std::uintptr_t>(__builtin_return_address(0)));
  note("base ", reinterpret_cast<std::uintptr_t>(&note));

  char chosen[32] = {};
  const int fd = ::open("probe.case", O_RDONLY);
  if (fd < 0 || ::read(fd, chosen, sizeof chosen - 1) < 0) return 125;
  ::close(fd);
  for (char& c : chosen) {
    if (c == '\n' || c == ' ') c = '\0';
  }

  if (is(chosen, "missing-input")) {
    ASSIGN(F, "MISSING.DAT");
    RESET(F);
    IOCHECK();
  } else if (is(chosen, "error-300")) {
    INOUTRES = 300;
    IOCHECK();
  } else if (is(chosen, "range-main")) {
    RANGEERROR();
  } else if (is(chosen, "range-nested")) {
    nested_range_error();
  } else if (is(chosen, "report-lost")) {
    const int full = ::open("/dev/full", O_WRONLY);
    if (full < 0 || ::dup2(full, 1) < 0) return 124;
    RANGEERROR();
  } else if (is(chosen, "report-to-closed-pipe")) {
    int ends[2];
    if (::pipe(ends) != 0 || ::dup2(ends[1], 1) < 0) return 124;
    ::close(ends[0]);
    RANGEERROR();
  } else if (is(chosen, "normal")) {
    ASSIGN(F, "OUT.SOL");
    REWRITE(F);
    IOCHECK();
    WRITE_TEXT_UINT(0, F, 17);
    IOCHECK();
    WRITE_END(F);
    IOCHECK();
    CLOSE(F);
    IOCHECK();
  } else if (is(chosen, "left-open")) {
    ASSIGN(F, "OUT.SOL");
    REWRITE(F);
    IOCHECK();
    WRITE_TEXT_UINT(0, F, 17);
    IOCHECK();
  } else {
    return 126;
  }
  DO_EXIT();
}
