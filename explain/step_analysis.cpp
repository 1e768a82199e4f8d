/*
 * Derives every step's marked set from shortest walk lengths instead of simulating steps.
 * ShortestWalks searches once from the marked vertices, keeping even and odd lengths apart.
 * AnalyseSteps tallies those lengths into a count per step and finds where the sets start
 * repeating, while MarkedAfter turns the same lengths into the marks of one chosen step.
 */
#include "step_analysis.h"

#include <algorithm>

namespace explain {

std::vector<std::int32_t> ShortestWalks(const Adjacency& lists, const std::vector<std::uint8_t>& marked) {
  const int n = lists.n;
  // Entry 2v + p is vertex v reached with parity p, so vertex 3 owns entries 6 and 7; entries 0
  // and 1 stay unused.
  std::vector<std::int32_t> distance(2 * (static_cast<std::size_t>(n) + 1), kNoWalk);
  std::vector<std::int32_t> queue;
  queue.reserve(2 * (static_cast<std::size_t>(n) + 1));
  std::size_t reachable = 0;  // walk ends there can be at most: two per vertex with a neighbour
  for (int v = 1; v <= n; ++v) {
    if (lists.has_neighbour(v)) reachable += 2;
    // A marked vertex without neighbours is marked at step 0 and never again.
    if (marked[static_cast<std::size_t>(v)] != 1 || !lists.has_neighbour(v)) continue;
    distance[2 * static_cast<std::size_t>(v)] = 0;
    queue.push_back(2 * v);
  }
  const std::int32_t* const start = lists.start.data();
  const std::int32_t* const neighbours = lists.neighbours.get();
  // In a dense graph every walk end is reached long before the lists are all read.
  for (std::size_t head = 0; head < queue.size() && queue.size() < reachable; ++head) {
    const int v = queue[head] / 2;
    const int parity = queue[head] % 2;
    const std::int32_t d = distance[static_cast<std::size_t>(queue[head])] + 1;
    for (const std::int32_t* w = neighbours + start[v]; w != neighbours + start[v + 1]; ++w) {
      // One more edge flips the parity: from vertex 3 at an even length (node 6), neighbour 5 is
      // node 11.
      const std::size_t node = 2 * static_cast<std::size_t>(*w) + static_cast<std::size_t>(1 - parity);
      // The queue runs in order of length, so the first arrival is the shortest and is never
      // overwritten.
      if (distance[node] == kNoWalk) {
        distance[node] = d;
        queue.push_back(static_cast<std::int32_t>(node));
      }
    }
  }
  return distance;
}

std::vector<std::uint8_t> MarkedAfter(const std::vector<std::int32_t>& walks, const std::vector<std::uint8_t>& marked,
                                      std::int64_t step) {
  // Marked vertices without neighbours have no walk entry, so step 0 can't be rebuilt from the
  // walks.
  if (step == 0) return marked;
  std::vector<std::uint8_t> after(marked.size(), 0);
  for (std::size_t v = 1; v < after.size(); ++v) {
    const std::int32_t walk = walks[2 * v + static_cast<std::size_t>(step % 2)];
    after[v] = walk != kNoWalk && walk <= step ? 1 : 0;
  }
  return after;
}

StepAnalysis AnalyseSteps(const Adjacency& lists, const std::vector<std::uint8_t>& marked) {
  constexpr std::int32_t kNever = kNoWalk;
  const int n = lists.n;
  int isolated_marked = 0;
  std::uint32_t initial = 0;
  for (int v = 1; v <= n; ++v) {
    if (marked[static_cast<std::size_t>(v)] != 1) continue;
    ++initial;
    if (!lists.has_neighbour(v)) ++isolated_marked;
  }
  const std::vector<std::int32_t> distance = ShortestWalks(lists, marked);

  // How many vertices the shortest walks of each parity first reach at each length.
  int farthest[2] = {0, 1};
  bool same_limits = true;
  for (int v = 1; v <= n; ++v) {
    const std::int32_t even = distance[2 * static_cast<std::size_t>(v)];
    const std::int32_t odd = distance[2 * static_cast<std::size_t>(v) + 1];
    if (even != kNever) farthest[0] = std::max(farthest[0], even);
    if (odd != kNever) farthest[1] = std::max(farthest[1], odd);
    // The settled sets are equal only if each vertex has walks of both parities or of neither.
    if ((even == kNever) != (odd == kNever)) same_limits = false;
  }
  StepAnalysis steps;
  // A marked vertex without neighbours is in step 0's set only, so the even sets can't settle
  // before step 2.
  steps.even_settles_at = isolated_marked > 0 ? std::max(farthest[0], 2) : farthest[0];
  steps.odd_settles_at = farthest[1];
  steps.period = same_limits ? 1 : 2;
  // The step just before a parity settles belongs to the other parity, hence the - 1. With even
  // settling at 4 and odd at 3, this gives 3; the first repeat is then step 4 for period 1, or 5
  // for period 2.
  steps.repeats_from = std::max({0, steps.even_settles_at - 1, steps.odd_settles_at - 1});
  const int last = steps.first_repeat();
  std::vector<std::uint32_t> reached(static_cast<std::size_t>(last) + 1, 0);
  for (int v = 1; v <= n; ++v) {
    for (int parity = 0; parity < 2; ++parity) {
      const std::int32_t d = distance[2 * static_cast<std::size_t>(v) + static_cast<std::size_t>(parity)];
      if (d != kNever) ++reached[static_cast<std::size_t>(d)];
    }
  }
  // After step t, t >= 1: the vertices whose shortest walk of t's parity is at most t long.
  steps.counts.assign(static_cast<std::size_t>(last) + 1, 0);
  steps.counts[0] = initial;
  // This leaves out marked vertices without neighbours, which counts[0] includes.
  std::uint32_t running[2] = {reached[0], 0};
  for (int t = 1; t <= last; ++t) {
    running[t % 2] += reached[static_cast<std::size_t>(t)];
    steps.counts[static_cast<std::size_t>(t)] = running[t % 2];
  }
  // The last step is at or past both settling points, so these totals are final.
  steps.even = running[0];
  steps.odd = running[1];
  steps.spreads_after_step_1 = last >= 1 && steps.counts[1] > 0;
  return steps;
}

}  // namespace explain
