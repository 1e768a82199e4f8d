// Edges without repeats, laid out in construction order on vertices 1..n,
// and the random ways the families and kinds add them.
#pragma once

#include <cstdint>
#include <vector>

#include "random_source.h"
#include "task.h"

namespace gen {

// The most pairs n vertices hold, and the most pairs two sides of a and b hold.
std::int64_t PairsOf(std::int64_t n);

class GraphBuilder {
 public:
  explicit GraphBuilder(int n);

  int n() const { return n_; }
  bool Has(int x, int y) const;
  // Adds the edge x-y unless x == y or the pair is there already.
  bool Add(int x, int y);
  const std::vector<Edge>& edges() const { return edges_; }
  std::int64_t size() const { return static_cast<std::int64_t>(edges_.size()); }

 private:
  std::size_t Bit(int x, int y) const { return static_cast<std::size_t>(x) * static_cast<std::size_t>(n_ + 1) + y; }
  int n_;
  std::vector<std::uint64_t> bits_;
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

// The task of this graph and these marks (marks[v], v in 1..n). With
// `shuffle`, the vertices get random numbers, the edges a random order and
// each edge a random direction; without, they are written as built.
Task MakeTask(const GraphBuilder& graph, const std::vector<int>& marks, RandomSource& random, bool shuffle);

}  // namespace gen
