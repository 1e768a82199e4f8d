#include "graph_builder.h"

#include <algorithm>
#include <cstring>

namespace gen {

std::int64_t PairsOf(std::int64_t n) { return n < 2 ? 0 : n * (n - 1) / 2; }

GraphBuilder::GraphBuilder(int n) : n_(n), bits_((Bit(n, n + 1) / 64 + 1) * sizeof(std::uint64_t)) {
  std::memset(bits_.data(), 0, bits_.size());
}

void AddRandomTree(GraphBuilder& graph, RandomSource& random, const std::vector<int>& vertices) {
  for (std::size_t i = 1; i < vertices.size(); ++i) graph.Add(vertices[random.Below(i)], vertices[i]);
}

namespace {

// Takes `count` of the candidate pairs that are not edges yet, at random:
// used when the wanted edges are a large share of the room, where drawing
// pairs until a new one comes up would take long.
template <typename EachPair>
void AddFromAllPairs(GraphBuilder& graph, RandomSource& random, std::int64_t count, EachPair each_pair) {
  std::vector<Edge> free;
  each_pair([&](int x, int y) {
    if (!graph.Has(x, y)) free.emplace_back(x, y);
  });
  for (std::int64_t i = 0; i < count && i < static_cast<std::int64_t>(free.size()); ++i) {
    const std::size_t pick = static_cast<std::size_t>(i) + random.Below(free.size() - static_cast<std::size_t>(i));
    std::swap(free[static_cast<std::size_t>(i)], free[pick]);
    // Listed smaller end first: each pair gets a random direction, as drawn pairs have.
    const Edge pair = free[static_cast<std::size_t>(i)];
    if (random.Below(2) == 1) {
      graph.Add(pair.second, pair.first);
    } else {
      graph.Add(pair.first, pair.second);
    }
  }
}

}  // namespace

void AddRandomPairs(GraphBuilder& graph, RandomSource& random, std::int64_t count, const std::vector<int>& vertices) {
  if (count <= 0) return;
  graph.Reserve(graph.size() + count);
  const std::int64_t room = PairsOf(static_cast<std::int64_t>(vertices.size()));
  if (2 * count > room / 2) {  // dense: list the free pairs (DrawnByChance says the same)
    AddFromAllPairs(graph, random, count, [&](auto take) {
      for (std::size_t i = 0; i < vertices.size(); ++i) {
        for (std::size_t j = i + 1; j < vertices.size(); ++j) take(vertices[i], vertices[j]);
      }
    });
    return;
  }
  const std::int64_t target = graph.size() + count;
  while (graph.size() < target) {
    std::uint32_t x = 0, y = 0;
    random.BelowTwice(static_cast<std::uint32_t>(vertices.size()), &x, &y);
    graph.Add(vertices[x], vertices[y]);
  }
}

void AddRandomCrossPairs(GraphBuilder& graph, RandomSource& random, std::int64_t count, const std::vector<int>& left,
                         const std::vector<int>& right) {
  if (count <= 0) return;
  graph.Reserve(graph.size() + count);
  const std::int64_t room = static_cast<std::int64_t>(left.size()) * static_cast<std::int64_t>(right.size());
  if (2 * count > room / 2) {
    AddFromAllPairs(graph, random, count, [&](auto take) {
      for (const int x : left) {
        for (const int y : right) take(x, y);
      }
    });
    return;
  }
  const std::int64_t target = graph.size() + count;
  while (graph.size() < target) {
    // One draw a statement: the order in which a call's arguments are
    // evaluated differs between compilers.
    const int x = left[random.Below(left.size())];
    const int y = right[random.Below(right.size())];
    graph.Add(x, y);
  }
}

std::vector<int> Range(int from, int to) {
  std::vector<int> vertices;
  for (int v = from; v <= to; ++v) vertices.push_back(v);
  return vertices;
}

Task MakeTask(GraphBuilder& graph, const std::vector<int>& marks, RandomSource& random, bool shuffle) {
  Task task = EmptyTask(graph.n());
  task.edges = graph.TakeEdges();
  if (!shuffle) {
    for (int v = 1; v <= graph.n(); ++v) task.marks[v] = marks[v];
    return task;
  }
  std::vector<int> number = Range(0, graph.n());
  std::vector<int> order = Range(1, graph.n());
  random.Shuffle(order);
  for (int v = 1; v <= graph.n(); ++v) number[v] = order[v - 1];
  random.Shuffle(task.edges);
  for (int v = 1; v <= graph.n(); ++v) task.marks[number[v]] = marks[v];
  for (Edge& edge : task.edges) {
    const bool turned = random.Below(2) == 1;
    const auto x = static_cast<std::uint16_t>(number[edge.first]);
    const auto y = static_cast<std::uint16_t>(number[edge.second]);
    edge = turned ? Edge{y, x} : Edge{x, y};
  }
  return task;
}

}  // namespace gen
