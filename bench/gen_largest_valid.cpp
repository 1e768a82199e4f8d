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

namespace {

constexpr int kVertices = 2000;
constexpr int kEdges = 200000;

std::uint64_t state;

std::uint64_t Next() {
  std::uint64_t z = (state += 0x9E3779B97F4A7C15ull);
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
  return z ^ (z >> 31);
}

int Vertex() { return static_cast<int>(Next() % kVertices) + 1; }

// Unordered pairs already written, by smaller end then larger end.
bool taken[kVertices + 1][kVertices + 1];

}  // namespace

int main(int argc, char** argv) {
  if (argc > 2) {
    std::fprintf(stderr, "usage: gen_largest_valid [SEED] > tambril.dat\n");
    return 2;
  }
  char* end = nullptr;
  state = argc == 2 ? std::strtoull(argv[1], &end, 10) : 1;
  if (argc == 2 && (*argv[1] == '\0' || *end != '\0')) {
    std::fprintf(stderr, "gen_largest_valid: SEED must be a decimal number\n");
    return 2;
  }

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
