// The marked sets step by step without stepping: a vertex is marked after
// step t exactly when a walk of length t leads to it from a vertex marked at
// step 0. A vertex with a neighbour can lengthen any walk by two, so from the
// shortest even and the shortest odd walk to each vertex (a breadth-first
// search over the graph's bipartite double cover) every step's set follows.
#pragma once

#include <cstdint>
#include <limits>
#include <vector>

#include "adjacency.h"

namespace explain {

struct StepAnalysis {
  // The marked count after each step from step 0 up to and including the
  // first step whose marked set equals an earlier one.
  std::vector<std::uint32_t> counts;
  int even_settles_at = 0;  // first even step from which the even steps' set stays
  int odd_settles_at = 1;   // the same for odd steps
  int period = 1;           // 1 when the two settled sets are equal, else 2
  int repeats_from = 0;     // first step from which the sets only repeat
  std::uint32_t even = 0;   // the count the even steps settle on
  std::uint32_t odd = 0;    // the count the odd steps settle on
  bool spreads_after_step_1 = false;  // some vertex is marked after step 1

  // The first step whose set equals an earlier one.
  int first_repeat() const { return repeats_from + period; }
};

inline constexpr std::int32_t kNoWalk = std::numeric_limits<std::int32_t>::max();

// walks[2 v + p]: the length of the shortest walk of parity p from a vertex
// marked at step 0 to v, or kNoWalk; `marked[v]` (0 or 1) for v in 1..lists.n.
std::vector<std::int32_t> ShortestWalks(const Adjacency& lists, const std::vector<std::uint8_t>& marked);

// The marks (index 1..n) after `step`, from the marks at step 0 and their
// ShortestWalks: the same for any step, however far, at the cost of one pass.
std::vector<std::uint8_t> MarkedAfter(const std::vector<std::int32_t>& walks, const std::vector<std::uint8_t>& marked,
                                      std::int64_t step);

// `marked[v]` (0 or 1) for v in 1..lists.n: the set at step 0.
StepAnalysis AnalyseSteps(const Adjacency& lists, const std::vector<std::uint8_t>& marked);

}  // namespace explain
