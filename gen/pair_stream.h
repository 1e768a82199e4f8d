// The edges of a random graph drawn while the file is written, not kept:
// the largest files are almost all such edges, and drawing them as they are
// written saves holding them. The draws are those of AddRandomPairs on
// vertices 1..n, so a stream and a kept list of the same seed agree.
#pragma once

#include <cstddef>
#include <cstdint>

#include "graph_builder.h"
#include "random_source.h"
#include "task.h"

namespace gen {

class PairStream {
 public:
  PairStream(const RandomSource& random, int n, std::int64_t count) : random_(random), seen_(n), n_(n), count_(count) {}

  std::int64_t count() const { return count_; }

  // The next new pair, in the direction drawn.
  Edge Next() {
    Edge pair;
    Next(&pair, 1);
    return pair;
  }
  // The next `count` new pairs into `pairs`. The random state is worked on
  // in a local copy, which no store through a pointer can change, so the
  // compiler keeps it in registers instead of writing it after every draw.
  void Next(Edge* pairs, std::size_t count) {
    RandomSource random = random_;
    const auto bound = static_cast<std::uint32_t>(n_);
    for (std::size_t i = 0; i < count;) {
      std::uint32_t x = 0, y = 0;
      random.BelowTwice(bound, &x, &y);
      if (seen_.Note(static_cast<int>(x) + 1, static_cast<int>(y) + 1)) {
        pairs[i++] = {static_cast<std::uint16_t>(x + 1), static_cast<std::uint16_t>(y + 1)};
      }
    }
    random_ = random;
  }

 private:
  RandomSource random_;
  GraphBuilder seen_;
  int n_;
  std::int64_t count_;
};

// Whether `count` pairs of n vertices are drawn by chance rather than
// listed (AddRandomPairs lists them when they fill more than a quarter of
// the room).
inline bool DrawnByChance(int n, std::int64_t count) { return 2 * count <= PairsOf(n) / 2; }

}  // namespace gen
