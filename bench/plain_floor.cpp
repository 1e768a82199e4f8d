// plain_floor FILE
//
// The yardstick that bench_floor.sh times the solvers against when the shared
// one is not beside the checkout: the plainest loop that any solver must at
// least run on its input. Reads FILE with read(2) in 1 MiB blocks, takes every
// run of decimal digits as a number, negative when a '-' comes right before
// it, and prints the sum of all of them, so the parsing cannot be left out.
// Nothing is checked and nothing is kept; no trick speeds it up (read_floor
// is the tuned floor).
#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstring>

namespace {

constexpr int kBlock = 1 << 20;
unsigned char block[kBlock];

int Fail(const char* name) {
  std::fprintf(stderr, "plain_floor: %s: %s\n", name, std::strerror(errno));
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: plain_floor FILE\n");
    return 2;
  }
  const int fd = open(argv[1], O_RDONLY);
  if (fd < 0) return Fail(argv[1]);

  // Unsigned, so that numbers of any length wrap instead of overflowing.
  std::uint64_t sum = 0;
  std::uint64_t number = 0;
  bool in_number = false;
  bool negative = false;
  bool minus_before = false;  // the byte before this one was '-'
  for (;;) {
    const ssize_t got = read(fd, block, kBlock);
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) return Fail(argv[1]);
    if (got == 0) break;
    for (ssize_t i = 0; i < got; ++i) {
      const unsigned digit = static_cast<unsigned>(block[i]) - '0';
      if (digit < 10) {
        if (!in_number) {
          in_number = true;
          negative = minus_before;
          number = 0;
        }
        number = number * 10 + digit;
        continue;
      }
      if (in_number) {
        sum += negative ? 0 - number : number;
        in_number = false;
      }
      minus_before = block[i] == '-';
    }
  }
  if (in_number) sum += negative ? 0 - number : number;
  close(fd);
  std::printf("%lld\n", static_cast<long long>(sum));
  return 0;
}
