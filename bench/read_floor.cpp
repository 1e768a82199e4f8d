// read_floor [FILE]
//
// The least work any solver must do on a task input file: read FILE (default
// "tambril.dat") with read(2) in 64 KiB blocks and parse every signed decimal
// number in it, with the same eight-bytes-at-a-time digit scan that the
// solver's reader uses. Prints how many numbers it found and their sum, so the
// parsing cannot be optimised away. Nothing is checked and nothing is kept: a
// solver on the same file cannot be faster than this program.
#include <fcntl.h>
#include <unistd.h>

#include <bit>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstring>

namespace {

constexpr int kBlock = 1 << 16;
unsigned char buffer[kBlock + 8];  // eight bytes of room for the word-wide scan

// A number of at most 7 digits at `at`, ending before `end`: its value and
// length. Else 0.
int ShortNumber(const unsigned char* at, const unsigned char* end, std::uint64_t* value) {
  if constexpr (std::endian::native != std::endian::little) {
    return 0;
  } else {
    std::uint64_t word;
    std::memcpy(&word, at, sizeof word);
    const std::uint64_t values = word - 0x3030303030303030u;
    const std::uint64_t non_digits = (values | (values + 0x7676767676767676u)) & 0x8080808080808080u;
    if (non_digits == 0) return 0;
    const int digits = std::countr_zero(non_digits) / 8;
    if (digits == 0 || at + digits >= end) return 0;
    std::uint64_t v = values << (8 * (8 - digits));
    v = (v * 10 + (v >> 8)) & 0x00FF00FF00FF00FFu;
    v = (v * 100 + (v >> 16)) & 0x0000FFFF0000FFFFu;
    v = (v * 10000 + (v >> 32)) & 0x00000000FFFFFFFFu;
    *value = v;
    return digits;
  }
}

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

  // Unsigned, so that numbers of any length wrap instead of overflowing.
  std::uint64_t count = 0;
  std::uint64_t sum = 0;
  std::uint64_t value = 0;
  bool in_number = false;  // a number runs on from the previous block
  bool negative = false;
  for (;;) {
    const ssize_t got = read(fd, buffer, kBlock);
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) {
      std::fprintf(stderr, "read_floor: %s: %s\n", name, std::strerror(errno));
      return 1;
    }
    if (got == 0) break;
    const unsigned char* const end = buffer + got;
    for (const unsigned char* at = buffer; at < end;) {
      const unsigned digit = static_cast<unsigned>(*at - '0');
      if (digit <= 9) {
        std::uint64_t whole;
        const int digits = in_number ? 0 : ShortNumber(at, end, &whole);
        if (digits > 0) {
          sum += negative ? 0 - whole : whole;
          ++count;
          at += digits;
          continue;
        }
        value = value * 10 + digit;
        in_number = true;
        ++at;
        continue;
      }
      if (in_number) {
        sum += negative ? 0 - value : value;
        ++count;
        value = 0;
        in_number = false;
      }
      negative = *at == '-';
      ++at;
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
