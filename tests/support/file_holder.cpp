// Holds a file the way another program would while it works on it, so that
// the programs under test meet a file they may not open.
//
//   file_holder NAME read|write [shared]
//
// Opens the existing file NAME for reading or for writing (never truncating
// it) and keeps it until its standard input ends. On Windows the file is
// opened with no sharing, so every other open of it fails; elsewhere it is
// locked with flock, which is how the programs there hold their files. With
// "shared" it lets others read and write it (Windows) or takes no lock: then
// only an opener that asks for the file to itself is refused.
// Prints "held" on standard output once it holds the file. When the file
// cannot be held it says why on standard error and exits with status 1.
#include <cstdio>
#include <cstring>

#ifdef _WIN32
#include <windows.h>
#else
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#endif

int main(int argc, char** argv) {
  if (argc < 3 || argc > 4 || (std::strcmp(argv[2], "read") != 0 && std::strcmp(argv[2], "write") != 0) ||
      (argc == 4 && std::strcmp(argv[3], "shared") != 0)) {
    std::fputs("usage: file_holder NAME read|write [shared]\n", stderr);
    return 2;
  }
  const bool writing = std::strcmp(argv[2], "write") == 0;
  const bool shared = argc == 4;
#ifdef _WIN32
  const HANDLE file = CreateFileA(argv[1], writing ? GENERIC_WRITE : GENERIC_READ,
                                  shared ? FILE_SHARE_READ | FILE_SHARE_WRITE : 0, nullptr, OPEN_EXISTING,
                                  FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) {
    std::fprintf(stderr, "file_holder: cannot open %s: system error %lu\n", argv[1], GetLastError());
    return 1;
  }
#else
  const int file = open(argv[1], writing ? O_WRONLY : O_RDONLY);
  if (file < 0 || (!shared && flock(file, LOCK_EX | LOCK_NB) != 0)) {
    std::fprintf(stderr, "file_holder: cannot hold %s: %s\n", argv[1], std::strerror(errno));
    return 1;
  }
#endif
  std::puts("held");
  std::fflush(stdout);
  while (std::getchar() != EOF) {
  }
#ifdef _WIN32
  CloseHandle(file);
#else
  close(file);
#endif
  return 0;
}
