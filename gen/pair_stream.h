// The edges of a random graph drawn while the file is written, not kept:
// the largest files are almost all such edges, and drawing them as they are
// written saves holding them. The draws are those of AddRandomPairs on
// vertices 1..n, so a stream and a kept list of the same seed agree.
#pragma once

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
    for (;;) {
      std::uint32_t x = 0, y = 0;
      random_.BelowTwice(static_cast<std::uint32_t>(n_), &x, &y);
      if (seen_.Note(static_cast<int>(x) + 1, static_cast<int>(y) + 1)) {
        return {static_cast<std::uint16_t>(x + 1), static_cast<std::uint16_t>(y + 1)};
      }
    }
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
