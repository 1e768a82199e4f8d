// read_floor [FILE]
//
// The least work any solver must do on a task input file: read FILE (default
// "tambril.dat") with read(2) in 64 KiB blocks and parse every signed decimal
// number in it. Prints how many numbers it found and their sum, so the parsing
// cannot be optimised away. Nothing is checked and nothing is kept: a solver
// on the same file cannot be faster than this program.
#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstring>

namespace {

unsigned char buffer[1 << 16];

}  // namespace

int main(int argc, char** argv) {
  if (argc > 2) {
    std::fprintf(stderr, "usage: read_floor [FILE]\n");
    return 2;
  }
  const char* name = argc == 2 ? argv[1] : "tambril.dat";
  const int fd = open(name, O_RDONLY);
  if (fd < 0) {
    std::fprintf(stderr, "read_floor: %s: %s\n", name, std::strerror(errno));
    return 1;
  }

  std::uint64_t count = 0;
  // Unsigned, so that numbers of any length wrap instead of overflowing.
  std::uint64_t sum = 0;
  std::uint64_t value = 0;
  bool in_number = false;
  bool negative = false;
  for (;;) {
    const ssize_t got = read(fd, buffer, sizeof buffer);
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) {
      std::fprintf(stderr, "read_floor: %s: %s\n", name, std::strerror(errno));
      return 1;
    }
    if (got == 0) break;
    // A number may run across two blocks, so its state lives outside the block loop.
    for (ssize_t i = 0; i < got; ++i) {
      const unsigned digit = static_cast<unsigned>(buffer[i] - '0');
      if (digit <= 9) {
        value = value * 10 + digit;
        in_number = true;
        continue;
      }
      if (in_number) {
        sum += negative ? 0 - value : value;
        ++count;
        value = 0;
        in_number = false;
      }
      negative = buffer[i] == '-';
    }
  }
  if (in_number) {
    sum += negative ? 0 - value : value;
    ++count;
  }
  close(fd);
  std::printf("%llu numbers, sum %llu\n", static_cast<unsigned long long>(count),
              static_cast<unsigned long long>(sum));
  return 0;
}
