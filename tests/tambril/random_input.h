// Seeded generators of task input files for the randomised end-to-end tests.
// The same seed gives the same bytes everywhere: a fixed 64-bit mixer, no
// library distributions.
#pragma once

#include <cstdint>
#include <string>

namespace random_input {

class Rng {
 public:
  explicit Rng(std::uint64_t seed) : state_(seed) {}
  std::uint64_t next();
  // Uniform in [low, high].
  std::int64_t between(std::int64_t low, std::int64_t high);
  // True with probability percent / 100.
  bool chance(int percent) { return between(1, 100) <= percent; }

 private:
  std::uint64_t state_;
};

// A small file read leniently: up to 10 vertices, marks mostly 0 and 1 with
// some from 2 to 255, up to 20 edges with loops, repeats and ends above N, and
// now and then a fault the program must stop on (a mark above 255, an edge end
// of 0 or above 2000, a missing edge, a malformed token, N above 2000) or a
// line layout that shifts what is read (junk after a count or an edge, marks
// over several lines, an edge over two lines, a file cut short).
std::string lenient_task(std::uint64_t seed);

// About 260 vertices, all but a few with marks near 255 so that the counts
// straddle 65535: whether SUM overflows depends on the steps the loop takes.
std::string heavy_task(std::uint64_t seed);

// A file that the validating solver accepts, with few marks of 1.
struct ValidTask {
  std::string text;
  unsigned initial_marks;
};
ValidTask valid_task(std::uint64_t seed);

// A short run of arbitrary characters: digits, separators, signs, prefixes,
// letters, code 0 and code 26.
std::string garbage(std::uint64_t seed);

}  // namespace random_input
