#include "graph_builder.h"

#include <algorithm>

namespace gen {

std::int64_t PairsOf(std::int64_t n) { return n < 2 ? 0 : n * (n - 1) / 2; }

GraphBuilder::GraphBuilder(int n) : n_(n), bits_((static_cast<std::size_t>(n + 1) * (n + 1) + 63) / 64, 0) {}

bool GraphBuilder::Has(int x, int y) const {
  const std::size_t bit = Bit(x, y);
  return (bits_[bit / 64] >> (bit % 64)) & 1U;
}

bool GraphBuilder::Add(int x, int y) {
  if (x == y || Has(x, y)) return false;
  for (const std::size_t bit : {Bit(x, y), Bit(y, x)}) bits_[bit / 64] |= std::uint64_t{1} << (bit % 64);
  edges_.emplace_back(x, y);
  return true;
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
    graph.Add(free[static_cast<std::size_t>(i)].first, free[static_cast<std::size_t>(i)].second);
  }
}

}  // namespace

void AddRandomPairs(GraphBuilder& graph, RandomSource& random, std::int64_t count, const std::vector<int>& vertices) {
  if (count <= 0) return;
  const std::int64_t room = PairsOf(static_cast<std::int64_t>(vertices.size()));
  if (2 * count > room / 2) {  // dense: list the free pairs
    AddFromAllPairs(graph, random, count, [&](auto take) {
      for (std::size_t i = 0; i < vertices.size(); ++i) {
        for (std::size_t j = i + 1; j < vertices.size(); ++j) take(vertices[i], vertices[j]);
      }
    });
    return;
  }
  const std::int64_t target = graph.size() + count;
  while (graph.size() < target) {
    graph.Add(vertices[random.Below(vertices.size())], vertices[random.Below(vertices.size())]);
  }
}

void AddRandomCrossPairs(GraphBuilder& graph, RandomSource& random, std::int64_t count, const std::vector<int>& left,
                         const std::vector<int>& right) {
  if (count <= 0) return;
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
  while (graph.size() < target) graph.Add(left[random.Below(left.size())], right[random.Below(right.size())]);
}

std::vector<int> Range(int from, int to) {
  std::vector<int> vertices;
  for (int v = from; v <= to; ++v) vertices.push_back(v);
  return vertices;
}

Task MakeTask(const GraphBuilder& graph, const std::vector<int>& marks, RandomSource& random, bool shuffle) {
  Task task = EmptyTask(graph.n());
  std::vector<int> number = Range(0, graph.n());
  std::vector<Edge> edges = graph.edges();
  if (shuffle) {
    std::vector<int> order = Range(1, graph.n());
    random.Shuffle(order);
    for (int v = 1; v <= graph.n(); ++v) number[v] = order[v - 1];
    random.Shuffle(edges);
  }
  for (int v = 1; v <= graph.n(); ++v) task.marks[number[v]] = marks[v];
  task.edges.reserve(edges.size());
  for (const auto& [x, y] : edges) {
    if (shuffle && random.Below(2) == 1) {
      task.edges.emplace_back(number[y], number[x]);
    } else {
      task.edges.emplace_back(number[x], number[y]);
    }
  }
  return task;
}

}  // namespace gen
