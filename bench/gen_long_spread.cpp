// gen_long_spread [SEED] > TAMBRIL.DAT
//
// Writes a largest valid input on which the marks keep spreading for long:
// 2000 vertices and 200000 distinct pairs in the canonical layout (N; the
// marks on one line; M; one "x y" line per edge). 1200 vertices form a path
// marked at one end, so the marked set changes at every step until about step
// 1200 and the literal step loop runs until its counter wraps; the other 800
// vertices take the remaining 198801 edges as a dense random graph with a few
// marks. Vertex numbers and edge order are shuffled. The same SEED (default
// 1) gives the same bytes on every host: the generator is a fixed 64-bit
// mixer, not a library distribution.
#include <cstdint>
#include <cstdio>
#include <cstdlib>

#include "seeded_random.h"

namespace {

constexpr int kVertices = 2000;
constexpr int kEdges = 200000;
constexpr int kPathLength = 1200;
constexpr int kDenseMarks = 5;

bench::SeededRandom random_numbers;

std::uint64_t Next() { return random_numbers.Next(); }

int Below(int n) { return static_cast<int>(Next() % static_cast<std::uint64_t>(n)); }

template <typename T>
void Shuffle(T* items, int count) {
  for (int i = count - 1; i > 0; --i) {
    const int j = Below(i + 1);
    const T kept = items[i];
    items[i] = items[j];
    items[j] = kept;
  }
}

int vertex_at[kVertices];  // a random numbering: slot -> vertex number
int mark[kVertices + 1];
struct Edge {
  int x, y;
};
Edge edges[kEdges];
bool taken[kVertices][kVertices];  // by slot, smaller first

}  // namespace

int main(int argc, char** argv) {
  random_numbers.Seed(bench::SeedFromArguments(argc, argv, "gen_long_spread [SEED] > TAMBRIL.DAT"));

  for (int slot = 0; slot < kVertices; ++slot) vertex_at[slot] = slot + 1;
  Shuffle(vertex_at, kVertices);

  // Slots 0 .. kPathLength-1: the path, marked at slot 0.
  int count = 0;
  for (int slot = 0; slot + 1 < kPathLength; ++slot) edges[count++] = {slot, slot + 1};
  mark[vertex_at[0]] = 1;

  // The rest: a dense random graph on the other slots.
  const int dense = kVertices - kPathLength;
  while (count < kEdges) {
    int a = kPathLength + Below(dense);
    int b = kPathLength + Below(dense);
    if (a == b) continue;
    if (a > b) {
      const int kept = a;
      a = b;
      b = kept;
    }
    if (taken[a][b]) continue;
    taken[a][b] = true;
    edges[count++] = {a, b};
  }
  for (int k = 0; k < kDenseMarks; ++k) mark[vertex_at[kPathLength + Below(dense)]] = 1;

  Shuffle(edges, kEdges);
  std::printf("%d\n", kVertices);
  for (int v = 1; v <= kVertices; ++v) std::printf(v == 1 ? "%d" : " %d", mark[v]);
  std::printf("\n%d\n", kEdges);
  for (const Edge& edge : edges) {
    const bool flip = (Next() & 1) != 0;
    std::printf("%d %d\n", vertex_at[flip ? edge.y : edge.x], vertex_at[flip ? edge.x : edge.y]);
  }
  return std::fflush(stdout) == 0 && !std::ferror(stdout) ? 0 : 1;
}
