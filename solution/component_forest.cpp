#include "component_forest.h"

#include <cstdint>
#include <cstring>

namespace solution {
namespace {

constexpr int kVertexTable = 2005;
constexpr int kMaxVertices = 2000;

// `forest[v]` is 0 for the root of a tree, else the next vertex towards the
// root times 2, plus 1 when the two differ in colour.
using Link = std::uint16_t;
static_assert(2 * kMaxVertices + 1 <= 0xFFFF);

Link forest[kVertexTable];
std::uint16_t tree_size[kVertexTable];  // vertices of each tree, less one, at its root
std::uint8_t odd_cycle[kVertexTable];   // at a root: an edge of its tree joins one colour
bool settled;                           // see ForestSettled

// The slow path of Find: walks up to the root, then relinks every vertex
// passed on the way to the root directly, so that later searches take at most
// one step: the fast paths of Find, which are all that a search needs once
// the trees have grown together.
[[gnu::noinline]] Place FindFar(int v) {
  int root = v;
  int parity = 0;
  while (forest[root] != 0) {
    parity ^= forest[root] & 1;
    root = forest[root] >> 1;
  }
  for (int w = v, to_root = parity; forest[w] != 0 && (forest[w] >> 1) != root;) {
    const int next = forest[w] >> 1;
    const int next_to_root = to_root ^ (forest[w] & 1);
    forest[w] = static_cast<Link>(root << 1 | to_root);
    w = next;
    to_root = next_to_root;
  }
  return {root, parity};
}

}  // namespace

void ClearForest() {
  std::memset(forest, 0, sizeof forest);
  std::memset(tree_size, 0, sizeof tree_size);
  std::memset(odd_cycle, 0, sizeof odd_cycle);
  settled = false;
}

Place Find(int v) {
  const int up = forest[v];
  if (up == 0) return {v, 0};
  if (forest[up >> 1] == 0) return {up >> 1, up & 1};
  return FindFar(v);
}

void Join(int x, int y, int vertices) {
  const Place px = Find(x);
  const Place py = Find(y);
  if (px.root == py.root) {
    // Without a branch: on a graph with odd cycles the outcome is a coin toss.
    odd_cycle[px.root] |= static_cast<std::uint8_t>(px.parity == py.parity);
    settled = odd_cycle[px.root] != 0 && tree_size[px.root] == vertices - 1;
    return;
  }
  // The smaller tree goes under the larger one, so paths stay short.
  const bool x_larger = tree_size[px.root] >= tree_size[py.root];
  const int top = x_larger ? px.root : py.root;
  const int below = x_larger ? py.root : px.root;
  forest[below] = static_cast<Link>(top << 1 | (px.parity ^ py.parity ^ 1));
  tree_size[top] = static_cast<std::uint16_t>(tree_size[top] + tree_size[below] + 1);
  odd_cycle[top] |= odd_cycle[below];
  settled = odd_cycle[top] != 0 && tree_size[top] == vertices - 1;
}

bool ForestSettled() { return settled; }

bool OddCycle(int root) { return odd_cycle[root] != 0; }

}  // namespace solution
