// The size parameters n and m that most kinds share, with the range each kind
// can make its file in, and the random pieces their graphs are made of.
#pragma once

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "graph_builder.h"
#include "parameters.h"
#include "random_source.h"

namespace gen {

constexpr int kMaxN = 2000;
constexpr std::int64_t kMaxM = 200000;

inline int SizeN(Parameters& p, int fallback, int low, int high = kMaxN, const std::string& why = "") {
  return static_cast<int>(p.Number("n", fallback, low, high, why));
}

// m from low to high (high capped at 200000); the default is `fallback`
// brought into that range.
inline std::int64_t SizeM(Parameters& p, int n, std::int64_t fallback, std::int64_t low, std::int64_t high) {
  high = std::min(high, kMaxM);
  return p.Number("m", std::clamp(fallback, low, std::max(low, high)), low, high,
                  " with n=" + std::to_string(n));
}

inline std::vector<int> NoMarks(int n) { return std::vector<int>(static_cast<std::size_t>(n) + 1, 0); }

// Each vertex of `vertices` marked with even chance.
inline void RandomMarks(std::vector<int>& marks, RandomSource& random, const std::vector<int>& vertices) {
  for (const int v : vertices) marks[v] = static_cast<int>(random.Below(2));
}

// A connected graph with every edge across the sides `left` and `right`
// (both not empty) and m edges: a random spanning tree first.
inline void AddConnectedBipartite(GraphBuilder& graph, RandomSource& random, const std::vector<int>& left,
                                  const std::vector<int>& right, std::int64_t m) {
  std::vector<char> on_left(static_cast<std::size_t>(graph.n()) + 1, 0);
  for (const int v : left) on_left[v] = 1;
  std::vector<int> placed_left{left[0]}, placed_right{right[0]};
  graph.Add(left[0], right[0]);
  std::vector<int> rest(left.begin() + 1, left.end());
  rest.insert(rest.end(), right.begin() + 1, right.end());
  random.Shuffle(rest);
  for (const int v : rest) {
    std::vector<int>& other = on_left[v] ? placed_right : placed_left;
    graph.Add(v, other[random.Below(other.size())]);
    (on_left[v] ? placed_left : placed_right).push_back(v);
  }
  AddRandomCrossPairs(graph, random, m - graph.size(), left, right);
}

// n vertices in `parts` near-equal sizes, the larger ones first.
inline std::vector<int> NearEqualSizes(int n, int parts) {
  std::vector<int> sizes(static_cast<std::size_t>(parts), n / parts);
  for (int i = 0; i < n % parts; ++i) ++sizes[static_cast<std::size_t>(i)];
  return sizes;
}

inline std::int64_t RoomOf(const std::vector<int>& sizes) {
  std::int64_t room = 0;
  for (const int size : sizes) room += PairsOf(size);
  return room;
}

// Connected random components of these sizes on vertices 1, 2, ... in order,
// m edges in all (at least n - parts, at most their room): the edges beyond
// the spanning trees spread over the components by their free room.
inline void AddConnectedParts(GraphBuilder& graph, RandomSource& random, const std::vector<int>& sizes,
                              std::int64_t m) {
  std::int64_t trees = 0;
  for (const int size : sizes) trees += size - 1;
  std::int64_t extra = m - trees;
  std::int64_t room_left = RoomOf(sizes) - trees;
  int next = 1;
  for (const int size : sizes) {
    const std::vector<int> vertices = Range(next, next + size - 1);
    AddRandomTree(graph, random, vertices);
    const std::int64_t free = PairsOf(size) - (size - 1);
    const std::int64_t share = room_left == 0 ? 0 : extra * free / room_left;
    AddRandomPairs(graph, random, share, vertices);
    extra -= share;
    room_left -= free;
    next += size;
  }
}

}  // namespace gen
