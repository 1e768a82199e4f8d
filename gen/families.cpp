/*
 * Turns size parameters into graphs, with one builder for each family and a table that maps family
 * names to builders. A builder reads its sizes through Number with a fallback and bounds, makes a
 * GraphBuilder for that many vertices and adds edges among vertices 1..n. Sizes are read in a
 * fixed order, because the bounds of a later one are worked out from an earlier one. No builder
 * sets `first`, so vertex 1 has to stay the family's own first vertex.
 */
#include "families.h"

#include <algorithm>

#include "sizes.h"

namespace gen {
namespace {

int VertexCount(Parameters& p, int fallback, int low = 1, int high = kMaxN) {
  return static_cast<int>(p.Number("n", fallback, low, high));
}

Shape RandomGraph(Parameters& p, RandomSource& random) {
  const int n = VertexCount(p, 10);
  const std::int64_t room = std::min(PairsOf(n), kMaxM);
  // The min keeps the fallback within the bounds for small n: 10 vertices give min(45, 15) = 15,
  // but 2 vertices give min(1, 3) = 1.
  const std::int64_t m = p.Number("m", std::min<std::int64_t>(room, n + n / 2), 0, room,
                                  " (" + std::to_string(n) + " vertices hold at most " + std::to_string(PairsOf(n)) +
                                      " edges, a valid file at most 200000)");
  Shape shape{GraphBuilder(n)};
  AddRandomPairs(shape.graph, random, m, Range(1, n));
  // Holds for every m: AddRandomPairs gives random order and direction whether it draws pairs or
  // picks from a list.
  shape.random_order = true;
  return shape;
}

Shape Path(Parameters& p, RandomSource&) {
  const int n = VertexCount(p, 10);
  Shape shape{GraphBuilder(n)};
  for (int v = 2; v <= n; ++v) shape.graph.Add(v - 1, v);
  return shape;
}

Shape Cycle(Parameters& p, RandomSource&) {
  // Below 3 the closing edge would be lost: for n = 2 it is the pair 1-2 again, for n = 1 a loop,
  // and Add drops both.
  const int n = VertexCount(p, 10, 3);
  Shape shape{GraphBuilder(n)};
  for (int v = 2; v <= n; ++v) shape.graph.Add(v - 1, v);
  shape.graph.Add(n, 1);
  return shape;
}

Shape Star(Parameters& p, RandomSource&) {
  const int n = VertexCount(p, 10);
  Shape shape{GraphBuilder(n)};
  for (int v = 2; v <= n; ++v) shape.graph.Add(1, v);
  return shape;
}

Shape Complete(Parameters& p, RandomSource&) {
  const int n = VertexCount(p, 6, 1, 632);  // 632 vertices hold 199396 pairs, 633 too many
  Shape shape{GraphBuilder(n)};
  for (int x = 1; x <= n; ++x) {
    for (int y = x + 1; y <= n; ++y) shape.graph.Add(x, y);
  }
  return shape;
}

Shape CompleteBipartite(Parameters& p, RandomSource&) {
  const int a = static_cast<int>(p.Number("a", 3, 1, kMaxN - 1));
  const int b = static_cast<int>(p.Number("b", 4, 1, std::min<std::int64_t>(kMaxN - a, kMaxM / a),
                                          " (a + b vertices at most 2000, a * b edges at most 200000)"));
  Shape shape{GraphBuilder(a + b)};
  for (int x = 1; x <= a; ++x) {
    for (int y = a + 1; y <= a + b; ++y) shape.graph.Add(x, y);
  }
  return shape;
}

Shape Grid(Parameters& p, int low, bool wrap) {
  // The upper bound leaves room for the least number of columns: with low = 3, rows stop at 666,
  // and 2000 / 666 still allows 3.
  const int rows = static_cast<int>(p.Number("rows", 3, low, kMaxN / low));
  const int cols = static_cast<int>(p.Number("cols", 4, low, kMaxN / rows, " (rows * cols vertices at most 2000)"));
  Shape shape{GraphBuilder(rows * cols)};
  auto at = [cols](int r, int c) { return r * cols + c + 1; };
  for (int r = 0; r < rows; ++r) {
    for (int c = 0; c < cols; ++c) {
      // The remainder matters only with wrap: in 4 columns the last cell of the first row, vertex
      // 4, joins vertex 1. With 2 columns that edge would repeat an existing one, hence the torus
      // minimum of 3.
      if (c + 1 < cols || wrap) shape.graph.Add(at(r, c), at(r, (c + 1) % cols));
      if (r + 1 < rows || wrap) shape.graph.Add(at(r, c), at((r + 1) % rows, c));
    }
  }
  return shape;
}

Shape Tree(Parameters& p, RandomSource& random) {
  const int n = VertexCount(p, 10);
  Shape shape{GraphBuilder(n)};
  AddRandomTree(shape.graph, random, Range(1, n));
  return shape;
}

// Sizes of `parts` pieces that add up to n, each at least `least`, cut at random.
std::vector<int> RandomCut(RandomSource& random, int n, int parts, int least) {
  std::vector<int> sizes(static_cast<std::size_t>(parts), least);
  // Needs parts * least <= n, or the sizes add up to more than n. For n = 10 in 3 parts of at
  // least 1, 7 spare vertices go one by one to random parts.
  for (int spare = n - parts * least; spare > 0; --spare) ++sizes[random.Below(static_cast<std::uint64_t>(parts))];
  return sizes;
}

Shape Forest(Parameters& p, RandomSource& random) {
  const int n = VertexCount(p, 10);
  const int trees = static_cast<int>(p.Number("trees", std::min(3, n), 1, n, " (a tree has at least one vertex)"));
  Shape shape{GraphBuilder(n)};
  int next = 1;
  // Each tree takes the next block of numbers: sizes 4, 1, 5 give 1..4, 5 and 6..10. The sizes add
  // up to n, so no vertex is left over.
  for (const int size : RandomCut(random, n, trees, 1)) {
    AddRandomTree(shape.graph, random, Range(next, next + size - 1));
    next += size;
  }
  return shape;
}

// Connected random components of near-equal sizes.
Shape Components(Parameters& p, RandomSource& random) {
  const int n = VertexCount(p, 12, 2);
  const int parts = static_cast<int>(p.Number("parts", std::min(3, n / 2), 1, n / 2,
                                              " (a component has at least two vertices)"));
  const std::vector<int> sizes = NearEqualSizes(n, parts);
  // Connecting every part takes at least n - parts edges: 12 vertices in 3 parts need 9, and the
  // fallback adds 12 / 2 to make 15.
  const std::int64_t m = SizeM(p, n, n - parts + n / 2, n - parts, RoomOf(sizes));
  Shape shape{GraphBuilder(n)};
  AddConnectedParts(shape.graph, random, sizes, m);
  return shape;
}

}  // namespace

// Built on the first call and kept until the program ends. The sizes texts repeat the builders'
// fallbacks by hand, so change both together.
const std::vector<Family>& Families() {
  static const std::vector<Family> families = {
      {"random", "n=10 m=15", "m random edges among n vertices", RandomGraph},
      {"path", "n=10", "a path through n vertices", Path},
      {"cycle", "n=10", "a cycle through n vertices (n >= 3)", Cycle},
      {"star", "n=10", "one centre joined to n - 1 leaves", Star},
      {"complete", "n=6", "every pair of n vertices (n <= 632)", Complete},
      {"bipartite", "a=3 b=4", "every pair across sides of a and b vertices", CompleteBipartite},
      {"grid", "rows=3 cols=4", "a rows by cols grid", [](Parameters& p, RandomSource&) { return Grid(p, 1, false); }},
      {"torus", "rows=3 cols=4", "a grid whose rows and columns wrap round (rows, cols >= 3)",
       [](Parameters& p, RandomSource&) { return Grid(p, 3, true); }},
      {"tree", "n=10", "a random tree", Tree},
      {"forest", "n=10 trees=3", "random trees (a tree of one vertex is an isolated vertex)", Forest},
      {"components", "n=12 parts=3 m=15", "connected random components of near-equal sizes", Components},
  };
  return families;
}

}  // namespace gen
