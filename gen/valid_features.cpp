// Kinds for the features a valid file has. Each builds its graph so that the
// feature holds whatever the seed; the sizes it cannot hold are refused.
#include "feature_kinds.h"

#include "pair_stream.h"
#include "sizes.h"

namespace gen {
namespace {

Task Done(GraphBuilder& graph, const std::vector<int>& marks, RandomSource& random) {
  return MakeTask(graph, marks, random, true);
}

// A random graph of n vertices and m edges with random marks (a mark on
// every vertex or on none when `all` says so).
Task RandomTask(int n, std::int64_t m, RandomSource& random, int all = -1) {
  std::vector<int> marks = NoMarks(n);
  if (all < 0) RandomMarks(marks, random, Range(1, n));
  for (int v = 1; v <= n && all >= 0; ++v) marks[v] = all;
  if (m > 0 && DrawnByChance(n, m)) {
    Task task = EmptyTask(n);
    task.marks = std::move(marks);
    task.stream = std::make_shared<PairStream>(random, n, m);
    return task;
  }
  GraphBuilder graph(n);
  AddRandomPairs(graph, random, m, Range(1, n));
  // Random pairs are in random order and direction already.
  return MakeTask(graph, marks, random, false);
}

Task NMin(Parameters& p, RandomSource& random) {
  SizeN(p, 1, 1, 1);
  p.Number("m", 0, 0, 0, " (one vertex has no pair)");
  return RandomTask(1, 0, random);
}

Task NMax(Parameters& p, RandomSource& random) {
  const int n = SizeN(p, kMaxN, kMaxN, kMaxN);
  return RandomTask(n, SizeM(p, n, 3000, 0, PairsOf(n)), random);
}

Task MMin(Parameters& p, RandomSource& random) {
  const int n = SizeN(p, 10, 1);
  p.Number("m", 0, 0, 0);
  return RandomTask(n, 0, random);
}

Task MMax(Parameters& p, RandomSource& random) {
  const int n = SizeN(p, kMaxN, 633, kMaxN, " (632 vertices hold fewer than 200000 pairs)");
  p.Number("m", kMaxM, kMaxM, kMaxM);
  return RandomTask(n, kMaxM, random);
}

Task MarksNone(Parameters& p, RandomSource& random) {
  const int n = SizeN(p, 10, 1);
  return RandomTask(n, SizeM(p, n, n + n / 2, 0, PairsOf(n)), random, 0);
}

Task MarksAll(Parameters& p, RandomSource& random) {
  const int n = SizeN(p, 10, 1);
  return RandomTask(n, SizeM(p, n, n + n / 2, 0, PairsOf(n)), random, 1);
}

// Vertex n without edges, marked or at random.
Task Isolated(Parameters& p, RandomSource& random, bool marked) {
  const int n = SizeN(p, 10, 1);
  const std::int64_t m = SizeM(p, n, n, 0, PairsOf(n - 1));
  GraphBuilder graph(n);
  AddRandomPairs(graph, random, m, Range(1, n - 1));
  std::vector<int> marks = NoMarks(n);
  RandomMarks(marks, random, Range(1, n));
  if (marked) marks[n] = 1;
  return Done(graph, marks, random);
}

Task Connected(Parameters& p, RandomSource& random) {
  const int n = SizeN(p, 10, 2);
  const std::int64_t m = SizeM(p, n, n + n / 2, n - 1, PairsOf(n));
  GraphBuilder graph(n);
  AddRandomTree(graph, random, Range(1, n));
  AddRandomPairs(graph, random, m - graph.size(), Range(1, n));
  std::vector<int> marks = NoMarks(n);
  RandomMarks(marks, random, Range(1, n));
  return Done(graph, marks, random);
}

Task ComponentsMany(Parameters& p, RandomSource& random) {
  const int n = SizeN(p, 12, 4, kMaxN, " (two components with edges need four vertices)");
  const int parts = static_cast<int>(p.Number("parts", 2, 2, n / 2, " (a component has at least two vertices)"));
  const std::vector<int> sizes = NearEqualSizes(n, parts);
  const std::int64_t m = SizeM(p, n, n - parts + n / 2, n - parts, RoomOf(sizes));
  GraphBuilder graph(n);
  AddConnectedParts(graph, random, sizes, m);
  std::vector<int> marks = NoMarks(n);
  RandomMarks(marks, random, Range(1, n));
  return Done(graph, marks, random);
}

Task OddCycle(Parameters& p, RandomSource& random) {
  const int n = SizeN(p, 10, 3);
  const std::int64_t m = SizeM(p, n, n + n / 2, 3, PairsOf(n));
  GraphBuilder graph(n);
  graph.Add(1, 2);
  graph.Add(2, 3);
  graph.Add(3, 1);
  AddRandomPairs(graph, random, m - 3, Range(1, n));
  std::vector<int> marks = NoMarks(n);
  RandomMarks(marks, random, Range(1, n));
  return Done(graph, marks, random);
}

// A connected two-coloured graph with the larger side first: sides
// 1..left and left+1..n.
struct TwoSides {
  GraphBuilder graph;
  std::vector<int> left, right;
};

TwoSides ConnectedTwoSides(Parameters& p, RandomSource& random, int n, int left) {
  const std::int64_t m = SizeM(p, n, n - 1 + n / 2, n - 1, static_cast<std::int64_t>(left) * (n - left));
  TwoSides sides{GraphBuilder(n), Range(1, left), Range(left + 1, n)};
  AddConnectedBipartite(sides.graph, random, sides.left, sides.right, m);
  return sides;
}

// `count` random vertices of `vertices` marked.
void MarkSome(std::vector<int>& marks, RandomSource& random, std::vector<int> vertices, int count) {
  random.Shuffle(vertices);
  for (int i = 0; i < count; ++i) marks[vertices[static_cast<std::size_t>(i)]] = 1;
}

Task OneSide(Parameters& p, RandomSource& random) {
  const int n = SizeN(p, 10, 2);
  TwoSides sides = ConnectedTwoSides(p, random, n, (n + 1) / 2);
  std::vector<int> marks = NoMarks(n);
  MarkSome(marks, random, sides.left, random.Between(1, static_cast<int>(sides.left.size())));
  return Done(sides.graph, marks, random);
}

Task BothSides(Parameters& p, RandomSource& random) {
  const int n = SizeN(p, 10, 2);
  TwoSides sides = ConnectedTwoSides(p, random, n, (n + 1) / 2);
  std::vector<int> marks = NoMarks(n);
  MarkSome(marks, random, sides.left, random.Between(1, static_cast<int>(sides.left.size())));
  MarkSome(marks, random, sides.right, random.Between(1, static_cast<int>(sides.right.size())));
  return Done(sides.graph, marks, random);
}

// Vertices 1..k form a tree with no mark; the rest is random with random marks.
Task UnmarkedComponent(Parameters& p, RandomSource& random) {
  const int n = SizeN(p, 10, 2);
  const int k = std::max(2, n / 3);
  const std::int64_t m = SizeM(p, n, n - 1, k - 1, PairsOf(k) + PairsOf(n - k));
  GraphBuilder graph(n);
  AddRandomTree(graph, random, Range(1, k));
  const std::int64_t rest = std::min(m - graph.size(), PairsOf(n - k));
  AddRandomPairs(graph, random, rest, Range(k + 1, n));
  AddRandomPairs(graph, random, m - graph.size(), Range(1, k));
  std::vector<int> marks = NoMarks(n);
  RandomMarks(marks, random, Range(k + 1, n));
  return Done(graph, marks, random);
}

// Written on one line, so tambril reads N and nothing else (kinds.cpp fixes the layout).
Task ReadingDiffers(Parameters& p, RandomSource& random) {
  const int n = SizeN(p, 10, 2);
  return RandomTask(n, SizeM(p, n, n, 1, PairsOf(n)), random);
}

// Marked vertices without edges outnumber what the edges can hold: vertices
// 1..k alone and marked, then a marked edge, then the rest without marks.
Task InitialWins(Parameters& p, RandomSource& random) {
  const int n = SizeN(p, 10, 1);
  const int k = std::max(1, n / 4);
  const bool edge = n - k >= 2;
  const std::int64_t m = edge ? SizeM(p, n, n - k - 1, 1, 1 + PairsOf(n - k - 2)) : p.Number("m", 0, 0, 0);
  GraphBuilder graph(n);
  std::vector<int> marks = NoMarks(n);
  for (int v = 1; v <= k; ++v) marks[v] = 1;
  if (edge) {
    graph.Add(k + 1, k + 2);
    marks[k + 1] = 1;
    AddRandomPairs(graph, random, m - 1, Range(k + 3, n));
  }
  return Done(graph, marks, random);
}

// The marks all on vertices without edges: tambril, which never counts the
// marks before its first step, answers 0.
Task MarksAloneOnly(Parameters& p, RandomSource& random, bool some_marked) {
  const int n = SizeN(p, 10, 1);
  const int k = std::max(1, n / 3);
  const std::int64_t m = SizeM(p, n, n - k, 0, PairsOf(n - k));
  GraphBuilder graph(n);
  AddRandomPairs(graph, random, m, Range(k + 1, n));
  std::vector<int> marks = NoMarks(n);
  RandomMarks(marks, random, Range(1, k));
  if (some_marked) marks[static_cast<std::size_t>(random.Between(1, k))] = 1;
  return Done(graph, marks, random);
}

// The larger side 1..n-(n-1)/2 against (n-1)/2 vertices; the marks on one side.
Task SideWins(Parameters& p, RandomSource& random, bool larger_marked) {
  const int n = SizeN(p, 10, 3);
  TwoSides sides = ConnectedTwoSides(p, random, n, n - (n - 1) / 2);
  std::vector<int> marks = NoMarks(n);
  if (larger_marked) {
    MarkSome(marks, random, sides.left, random.Between(1, static_cast<int>(sides.left.size()) - 1));
  } else {
    MarkSome(marks, random, sides.right, random.Between(1, static_cast<int>(sides.right.size())));
  }
  return Done(sides.graph, marks, random);
}

// Connected with an odd cycle: both steps' sets settle on every vertex.
Task Period1(Parameters& p, RandomSource& random) {
  const int n = SizeN(p, 10, 3);
  const std::int64_t m = SizeM(p, n, n + n / 2, n, PairsOf(n));
  GraphBuilder graph(n);
  graph.Add(1, 2);
  graph.Add(2, 3);
  graph.Add(3, 1);
  for (int v = 4; v <= n; ++v) graph.Add(v, random.Between(1, v - 1));
  AddRandomPairs(graph, random, m - graph.size(), Range(1, n));
  std::vector<int> marks = NoMarks(n);
  RandomMarks(marks, random, Range(1, n));
  marks[static_cast<std::size_t>(random.Between(1, n))] = 1;
  return Done(graph, marks, random);
}

// Connected and two-coloured with one mark: the sides take turns.
Task Period2(Parameters& p, RandomSource& random) {
  const int n = SizeN(p, 10, 2);
  TwoSides sides = ConnectedTwoSides(p, random, n, (n + 1) / 2);
  std::vector<int> marks = NoMarks(n);
  marks[static_cast<std::size_t>(random.Between(1, n))] = 1;
  return Done(sides.graph, marks, random);
}

// Vertex 1 joined to every other vertex, and every other vertex in a
// triangle with it; vertex 1 marked: from step 2 on every vertex is marked.
Task Loop4(Parameters& p, RandomSource& random) {
  const int n = SizeN(p, 10, 3);
  const std::int64_t least = (n - 1) + n / 2;  // the spokes, and ceil((n - 1) / 2) rims
  const std::int64_t m = SizeM(p, n, least + n / 2, least, PairsOf(n));
  GraphBuilder graph(n);
  for (int v = 2; v <= n; ++v) graph.Add(1, v);
  for (int v = 2; v + 1 <= n; v += 2) graph.Add(v, v + 1);
  if ((n - 1) % 2 == 1) graph.Add(n, 2);
  AddRandomPairs(graph, random, m - graph.size(), Range(1, n));
  std::vector<int> marks = NoMarks(n);
  RandomMarks(marks, random, Range(2, n));
  marks[1] = 1;
  return Done(graph, marks, random);
}

// Two sides, each with a vertex joined to every vertex of the other side;
// the first of them marked, with others of its side: from step 1 on the
// sides take turns.
Task Loop5(Parameters& p, RandomSource& random) {
  const int n = SizeN(p, 10, 2);
  const int left = (n + 1) / 2;
  const std::int64_t m = SizeM(p, n, n - 1 + n / 2, n - 1, static_cast<std::int64_t>(left) * (n - left));
  GraphBuilder graph(n);
  for (int v = left + 1; v <= n; ++v) graph.Add(1, v);
  for (int v = 1; v <= left; ++v) graph.Add(v, left + 1);
  AddRandomCrossPairs(graph, random, m - graph.size(), Range(1, left), Range(left + 1, n));
  std::vector<int> marks = NoMarks(n);
  RandomMarks(marks, random, Range(1, left));
  marks[1] = 1;
  return Done(graph, marks, random);
}

// A path of six vertices marked at one end is still spreading after step 3;
// the other vertices are random.
Task TambrilWraps(Parameters& p, RandomSource& random) {
  const int n = SizeN(p, 10, 6);
  const std::int64_t m = SizeM(p, n, n - 1, 5, 5 + PairsOf(n - 6));
  GraphBuilder graph(n);
  for (int v = 2; v <= 6; ++v) graph.Add(v - 1, v);
  AddRandomPairs(graph, random, m - 5, Range(7, n));
  std::vector<int> marks = NoMarks(n);
  RandomMarks(marks, random, Range(7, n));
  marks[1] = 1;
  return Done(graph, marks, random);
}

// A path from the one mark into a star: the star's leaves, on the larger
// side, are reached only after more than 1000 steps.
Task LongTransient(Parameters& p, RandomSource& random) {
  const int n = SizeN(p, 1100, 1004, kMaxN, " (a path of 1002 vertices and two leaves at least)");
  p.Number("m", n - 1, n - 1, n - 1, " (the path and the star make a tree)");
  const int path = 1002 + (n - 1004) / 2;
  GraphBuilder graph(n);
  for (int v = 2; v <= path; ++v) graph.Add(v - 1, v);
  for (int v = path + 1; v <= n; ++v) graph.Add(path, v);
  std::vector<int> marks = NoMarks(n);
  marks[1] = 1;
  return Done(graph, marks, random);
}

// A path from the one mark into a triangle at its far end. Every vertex is
// first marked at once after step 2n - 4, the latest step at which the answer
// of any file of n vertices can first be reached (the guide proves it); from
// n = 1003 on that is after step 2000, beyond every graph without an odd cycle.
Task LateAnswer(Parameters& p, RandomSource& random) {
  const int n = SizeN(p, kMaxN, 1003, kMaxN, " (its answer comes at step 2n - 4, which must be after step 2000)");
  p.Number("m", n, n, n, " (a path and a triangle)");
  GraphBuilder graph(n);
  for (int v = 2; v <= n - 2; ++v) graph.Add(v - 1, v);
  graph.Add(n - 2, n - 1);
  graph.Add(n - 1, n);
  graph.Add(n, n - 2);
  std::vector<int> marks = NoMarks(n);
  marks[1] = 1;
  return Done(graph, marks, random);
}

}  // namespace

std::vector<FeatureKind> ValidFeatureKinds() {
  return {
      {"n_min", "n=1", "N = 1", NMin},
      {"n_max", "n=2000 m=3000", "N = 2000", NMax},
      {"m_min", "n=10", "M = 0", MMin},
      {"m_max", "n=2000", "M = 200000 (n from 633)", MMax},
      {"marks_none", "n=10 m=15", "no vertex marked", MarksNone},
      {"marks_all", "n=10 m=15", "every vertex marked", MarksAll},
      {"isolated", "n=10 m=10", "a vertex without edges", [](Parameters& p, RandomSource& r) { return Isolated(p, r, false); }},
      {"isolated_marked", "n=10 m=10", "a marked vertex without edges",
       [](Parameters& p, RandomSource& r) { return Isolated(p, r, true); }},
      {"connected", "n=10 m=15", "one component holds every vertex (n >= 2)", Connected},
      {"components_many", "n=12 parts=2 m=16", "parts components with edges (n >= 4)", ComponentsMany},
      {"odd_cycle", "n=10 m=15", "a triangle among random edges", OddCycle},
      {"one_side", "n=10 m=14", "a connected two-coloured graph marked on one side", OneSide},
      {"both_sides", "n=10 m=14", "a connected two-coloured graph marked on both sides", BothSides},
      {"unmarked_component", "n=10 m=9", "a tree without marks beside a marked random part", UnmarkedComponent},
      {"reading_differs", "n=10 m=10", "a valid file on one line: tambril reads N alone", ReadingDiffers},
      {"initial_wins", "n=10 m=7", "marked vertices without edges win over a marked edge", InitialWins},
      {"even_wins", "n=10 m=14", "two-coloured, marks on the larger side, not all of it", [](Parameters& p, RandomSource& r) { return SideWins(p, r, true); }},
      {"odd_wins", "n=10 m=14", "two-coloured, marks on the smaller side", [](Parameters& p, RandomSource& r) { return SideWins(p, r, false); }},
      {"known_difference", "n=10 m=7", "the marks only on vertices without edges",
       [](Parameters& p, RandomSource& r) { return MarksAloneOnly(p, r, true); }},
      {"period_1", "n=10 m=15", "connected with an odd cycle, marked", Period1},
      {"period_2", "n=10 m=14", "connected, two-coloured, one mark", Period2},
      {"late_answer", "n=2000", "a path marked at its far end into a triangle: the answer first comes at step 2n-4, the latest possible (n from 1003)", LateAnswer},
      {"loop_1", "n=10 m=7", "no mark left after step 1: marks on vertices without edges, or none",
       [](Parameters& p, RandomSource& r) { return MarksAloneOnly(p, r, false); }},
      {"loop_4", "n=10 m=19", "a marked hub in triangles: every vertex marked from step 2", Loop4},
      {"loop_5", "n=10 m=14", "two sides with a hub each: the sides take turns from step 1", Loop5},
      {"tambril_wraps", "n=10 m=9", "a path of six marked at an end: still spreading after step 3 (tambril runs 65540 steps)", TambrilWraps},
  };
}

FeatureKind LongTransientKind() {
  return {"long_transient", "n=1100", "a path of 1002 + (n-1004)/2 vertices marked at its end into a star: the answer is reached after more than 1000 steps", LongTransient};
}

}  // namespace gen
