// Adjacency lists built as solution builds them: every edge becomes a record
// in each end's list, inserted at the head, so a list holds the neighbours in
// the reverse of the order in which the edges were read.
#pragma once

#include <cstdint>
#include <utility>
#include <vector>

namespace explain {

struct Adjacency {
  int n = 0;
  std::vector<std::int32_t> first;  // first[v]: v's first record; 0 when the list is empty
  std::vector<std::int32_t> to;     // record r leads to to[r]; record 0 unused
  std::vector<std::int32_t> next;   // the record after r in its list; 0 ends it

  bool has_neighbour(int v) const { return first[static_cast<std::size_t>(v)] != 0; }
};

// Lists of the vertices 1..n over `edges`, whose ends are all in 1..n and differ.
template <typename Vertex>
Adjacency BuildAdjacency(int n, const std::vector<std::pair<Vertex, Vertex>>& edges) {
  Adjacency lists;
  lists.n = n;
  lists.first.assign(static_cast<std::size_t>(n) + 1, 0);
  lists.to.assign(2 * edges.size() + 1, 0);
  lists.next.assign(2 * edges.size() + 1, 0);
  std::int32_t record = 0;
  const auto add = [&](int from, int to) {
    ++record;
    lists.to[static_cast<std::size_t>(record)] = to;
    lists.next[static_cast<std::size_t>(record)] = lists.first[static_cast<std::size_t>(from)];
    lists.first[static_cast<std::size_t>(from)] = record;
  };
  for (const auto& [x, y] : edges) {
    add(static_cast<int>(x), static_cast<int>(y));
    add(static_cast<int>(y), static_cast<int>(x));
  }
  return lists;
}

}  // namespace explain
