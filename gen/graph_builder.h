// Edges without repeats, laid out in construction order on vertices 1..n,
// and the random ways the families and kinds add them.
#pragma once

#include <cstdint>
#include <vector>

#include "large_block.h"
#include "random_source.h"
#include "task.h"

namespace gen {

// The most pairs n vertices hold, and the most pairs two sides of a and b hold.
std::int64_t PairsOf(std::int64_t n);

class GraphBuilder {
 public:
  explicit GraphBuilder(int n);

  int n() const { return n_; }
  // Whether the pair x-y (x != y) is an edge.
  bool Has(int x, int y) const { return (Words()[Bit(x, y) / 64] >> (Bit(x, y) % 64)) & 1U; }
  // Notes the pair x-y without keeping the edge; false when x == y or the
  // pair is there already.
  bool Note(int x, int y) {
    if (x == y) return false;
    const std::size_t bit = Bit(x, y);
    std::uint64_t& word = Words()[bit / 64];
    const std::uint64_t mask = std::uint64_t{1} << (bit % 64);
    if (word & mask) return false;
    word |= mask;
    return true;
  }
  // Adds the edge x-y unless x == y or the pair is there already.
  bool Add(int x, int y) {
    if (!Note(x, y)) return false;
    edges_.emplace_back(static_cast<std::uint16_t>(x), static_cast<std::uint16_t>(y));
    return true;
  }
  const std::vector<Edge>& edges() const { return edges_; }
  // The edges, moved out: the builder holds none after this.
  std::vector<Edge> TakeEdges() { return std::move(edges_); }
  void Reserve(std::int64_t edges) { edges_.reserve(static_cast<std::size_t>(edges)); }
  std::int64_t size() const { return static_cast<std::int64_t>(edges_.size()); }

 private:
  // One bit for each unordered pair: the pairs with larger end h take bits
  // h(h-1)/2 to h(h-1)/2 + h - 1, by their smaller end.
  static std::size_t Bit(int x, int y) {
    const auto low = static_cast<std::size_t>(x < y ? x : y);
    const auto high = static_cast<std::size_t>(x < y ? y : x);
    return high * (high - 1) / 2 + low;
  }
  std::uint64_t* Words() const { return reinterpret_cast<std::uint64_t*>(bits_.data()); }
  int n_;
  LargeBlock bits_;  // zeroed 64-bit words
  std::vector<Edge> edges_;
};

// Joins `vertices` into one random tree: each vertex after the first gets a
// random earlier one as its parent.
void AddRandomTree(GraphBuilder& graph, RandomSource& random, const std::vector<int>& vertices);
// Adds `count` new random edges between two vertices of `vertices`; the caller
// makes sure that there is room.
void AddRandomPairs(GraphBuilder& graph, RandomSource& random, std::int64_t count, const std::vector<int>& vertices);
// The same with one end in `left` and the other in `right` (disjoint sets).
void AddRandomCrossPairs(GraphBuilder& graph, RandomSource& random, std::int64_t count, const std::vector<int>& left,
                         const std::vector<int>& right);

// Vertices from..to in order.
std::vector<int> Range(int from, int to);

// The task of this graph and these marks (marks[v], v in 1..n); it takes the
// graph's edges. With `shuffle`, the vertices get random numbers, the edges a
// random order and each edge a random direction; without, they are written
// as built.
Task MakeTask(GraphBuilder& graph, const std::vector<int>& marks, RandomSource& random, bool shuffle);

}  // namespace gen
