// Adjacency lists in one array. Each vertex's neighbours are in the order of
// solution's lists, which insert every edge at the head: the reverse of the
// order in which the edges were read.
#pragma once

#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

namespace explain {

struct Adjacency {
  int n = 0;
  std::vector<std::int32_t> start;       // v's neighbours are neighbours[start[v] .. start[v + 1])
  // Not a vector: every entry is written once, so zeroing them first is waste.
  std::unique_ptr<std::int32_t[]> neighbours;

  bool has_neighbour(int v) const {
    return start[static_cast<std::size_t>(v) + 1] > start[static_cast<std::size_t>(v)];
  }
};

// Lists of the vertices 1..n over `edges`, whose ends are all in 1..n and differ.
template <typename Vertex>
Adjacency BuildAdjacency(int n, const std::vector<std::pair<Vertex, Vertex>>& edges) {
  Adjacency lists;
  lists.n = n;
  lists.start.assign(static_cast<std::size_t>(n) + 2, 0);
  for (const auto& [x, y] : edges) {
    ++lists.start[static_cast<std::size_t>(x) + 1];
    ++lists.start[static_cast<std::size_t>(y) + 1];
  }
  for (std::size_t v = 1; v < lists.start.size(); ++v) lists.start[v] += lists.start[v - 1];
  lists.neighbours = std::make_unique_for_overwrite<std::int32_t[]>(2 * edges.size());
  std::vector<std::int32_t> at(lists.start.begin(), lists.start.end() - 1);
  for (auto edge = edges.rbegin(); edge != edges.rend(); ++edge) {
    const auto [x, y] = *edge;
    lists.neighbours[static_cast<std::size_t>(at[static_cast<std::size_t>(x)]++)] = static_cast<std::int32_t>(y);
    lists.neighbours[static_cast<std::size_t>(at[static_cast<std::size_t>(y)]++)] = static_cast<std::int32_t>(x);
  }
  return lists;
}

// Whether some vertex has the same neighbour twice: a pair of vertices
// joined by two edges.
bool RepeatsAPair(const Adjacency& lists);

}  // namespace explain
