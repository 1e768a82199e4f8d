// literal_tambril [FILE]
//
// TAMBRIL's step loop taken literally, for comparison with the fast program:
// reads FILE (default "TAMBRIL.DAT", in the canonical layout: the numbers in
// order, nothing else) into a byte matrix, runs the loop statement by
// statement with its 16-bit step counter wrapping at 65536, and prints the
// answer on standard output. On standard error it tells how many steps ran
// and the last step whose marks differ from those two steps earlier (after
// it the marks stay or alternate). It checks nothing about the file
// beyond what keeps it within its tables, and it is slow: tens of seconds on
// a largest input that needs the wrap.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

constexpr unsigned kMax = 2000;

std::uint16_t N;
std::int32_t M;
std::uint8_t A[kMax + 1][kMax + 1];
std::uint8_t Q[kMax + 1], X[kMax + 1], Y[kMax + 1];
std::uint8_t two_back[kMax + 1];  // the marks two steps before Q's, for the report
std::uint16_t R, W;

[[noreturn]] void fail(const char* what) {
  std::fprintf(stderr, "literal_tambril: %s\n", what);
  std::exit(1);
}

long read_number(std::FILE* file) {
  long value = 0;
  if (std::fscanf(file, "%ld", &value) != 1) fail("the file ends early or holds something else");
  return value;
}

std::uint16_t SUM() {
  std::uint32_t total = 0;
  for (unsigned i = 1; i <= N; ++i) {
    total += Q[i];
    if (total > 65535) fail("run-time error 201 in SUM");
  }
  return static_cast<std::uint16_t>(total);
}

bool GETINF() {
  for (unsigned i = 1; i <= N; ++i) {
    if (X[i] != Q[i]) return false;
  }
  return true;
}

bool FOUND(unsigned i) {
  for (unsigned j = 1; j <= N; ++j) {
    if (A[i][j] == 1 && Y[j] == 1 && j != i) return true;
  }
  return false;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc > 2) {
    std::fprintf(stderr, "usage: literal_tambril [FILE]\n");
    return 2;
  }
  std::FILE* file = std::fopen(argc == 2 ? argv[1] : "TAMBRIL.DAT", "r");
  if (file == nullptr) fail("cannot open the input file");
  const long n = read_number(file);
  if (n < 0 || n > static_cast<long>(kMax)) fail("N out of range");
  N = static_cast<std::uint16_t>(n);
  for (unsigned i = 1; i <= N; ++i) {
    const long mark = read_number(file);
    if (mark < 0 || mark > 255) fail("a mark out of range");
    Q[i] = static_cast<std::uint8_t>(mark);
  }
  M = static_cast<std::int32_t>(read_number(file));
  for (std::int32_t c = 1; c <= M; ++c) {
    const long x = read_number(file);
    const long y = read_number(file);
    if (x < 1 || x > static_cast<long>(kMax) || y < 1 || y > static_cast<long>(kMax)) fail("an edge end out of range");
    A[x][y] = 1;
    A[y][x] = 1;
  }
  std::fclose(file);

  std::uint64_t steps = 0;
  std::uint64_t last_change = 0;  // the last step whose marks differ from two steps earlier
  W = 0;
  for (;;) {
    ++steps;
    std::memcpy(two_back + 1, Y + 1, kMax);
    std::memcpy(Y + 1, Q + 1, kMax);
    for (unsigned i = 1; i <= N; ++i) {
      if (Q[i] == 0) {
        for (unsigned j = 1; j <= N; ++j) {
          if (A[i][j] == 1 && Y[j] == 1) {
            Q[i] = 1;
            break;
          }
        }
      }
      if (Q[i] == 1 && !FOUND(i)) Q[i] = 0;
    }
    if (std::memcmp(two_back + 1, Q + 1, kMax) != 0) last_change = steps;
    if (SUM() > R) R = SUM();
    ++W;  // wraps from 65535 to 0
    if (W == 3) std::memcpy(X + 1, Q + 1, kMax);
    if (GETINF() && W != 3) break;
  }
  if (SUM() > R) R = SUM();
  std::printf("%u\n", static_cast<unsigned>(R));
  std::fprintf(stderr, "%llu steps; the marks settled after step %llu\n", static_cast<unsigned long long>(steps),
               static_cast<unsigned long long>(last_change));
  return 0;
}
