// gen_largest_valid [SEED] > tambril.dat
//
// Writes the largest input that the validating solver accepts: 2000 vertices
// with random marks, then 200000 distinct random pairs, in the canonical
// layout (N; the marks on one line; M; one "x y" line per edge). The same
// SEED (default 1) gives the same bytes on every host: the generator is a
// fixed 64-bit mixer, not a library distribution.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "seeded_random.h"

namespace {

constexpr int kVertices = 2000;
constexpr int kEdges = 200000;

bench::SeededRandom random_numbers;

std::uint64_t Next() { return random_numbers.Next(); }

int Vertex() { return static_cast<int>(Next() % kVertices) + 1; }

// Unordered pairs already written, by smaller end then larger end.
bool taken[kVertices + 1][kVertices + 1];

}  // namespace

int main(int argc, char** argv) {
  random_numbers.Seed(bench::SeedFromArguments(argc, argv, "gen_largest_valid [SEED] > tambril.dat"));

  std::printf("%d\n", kVertices);
  for (int v = 1; v <= kVertices; ++v) std::printf(v == 1 ? "%d" : " %d", static_cast<int>(Next() & 1));
  std::printf("\n%d\n", kEdges);
  for (int written = 0; written < kEdges;) {
    const int x = Vertex();
    const int y = Vertex();
    if (x == y) continue;
    bool& pair = x < y ? taken[x][y] : taken[y][x];
    if (pair) continue;
    pair = true;
    std::printf("%d %d\n", x, y);
    ++written;
  }
  if (std::fflush(stdout) != 0) {
    std::perror("gen_largest_valid");
    return 1;
  }
  return 0;
}
