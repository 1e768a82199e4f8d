// Random numbers for the benchmark inputs: a fixed 64-bit mixer, so the same
// seed gives the same bytes on every host (a library distribution need not).
#pragma once

#include <cstdint>
#include <cstdio>
#include <cstdlib>

namespace bench {

class SeededRandom {
 public:
  void Seed(std::uint64_t seed) { state_ = seed; }

  std::uint64_t Next() {
    std::uint64_t z = (state_ += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
  }

 private:
  std::uint64_t state_ = 1;
};

// The optional SEED argument of a generator (default 1); a wrong call ends
// the process with `usage` on standard error and status 2.
inline std::uint64_t SeedFromArguments(int argc, char** argv, const char* usage) {
  if (argc > 2) {
    std::fprintf(stderr, "usage: %s\n", usage);
    std::exit(2);
  }
  if (argc < 2) return 1;
  char* end = nullptr;
  const std::uint64_t seed = std::strtoull(argv[1], &end, 10);
  if (*argv[1] == '\0' || *end != '\0') {
    std::fprintf(stderr, "usage: %s\nSEED must be a decimal number\n", usage);
    std::exit(2);
  }
  return seed;
}

}  // namespace bench
