/*
 * Reduces a loaded file to its vertices holding 0 or 1, lets AnalyseSteps work out their marked
 * sets, and derives the step count, the ending and the answer from how those sets repeat.
 * RunTambrilLoop needs the analysis LightSets gave for the same load, because it adds that load's
 * heavy values to each count.
 */
#include "tambril_loop.h"

#include <algorithm>

#include "adjacency.h"

namespace explain {

StepAnalysis LightSets(const LenientLoad& load) {
  const unsigned n = load.n;
  std::vector<std::uint8_t> marked(static_cast<std::size_t>(n) + 1, 0);
  for (unsigned v = 1; v <= n; ++v) marked[v] = load.marks[v] == 1;
  // The bound is tested first, so an endpoint above n never indexes marks.
  const auto light = [&](unsigned v) { return v <= n && load.marks[v] <= 1; };
  std::vector<std::pair<unsigned, unsigned>> edges;
  edges.reserve(load.edges.size());
  for (const auto& [x, y] : load.edges) {
    if (x != y && light(x) && light(y)) edges.emplace_back(x, y);
  }
  return AnalyseSteps(BuildAdjacency(static_cast<int>(n), edges), marked);
}

TambrilLoop RunTambrilLoop(const LenientLoad& load, StepAnalysis light_sets) {
  TambrilLoop loop;
  for (unsigned v = 1; v <= load.n; ++v) {
    if (load.marks[v] >= 2) {
      loop.heavy_total += load.marks[v];
      ++loop.heavy_vertices;
    }
  }
  // light_sets is emptied by this move; everything below reads the sets through loop.
  loop.sets = std::move(light_sets);
  const unsigned n = load.n;
  const StepAnalysis& sets = loop.sets;

  if (n == 0 || (loop.heavy_vertices == 0 && sets.counts[1] == 0)) {
    loop.steps = 1;
    loop.end = LoopEnd::kNoMarksAfterStep1;
  } else if (sets.repeats_from <= 3) {
    loop.steps = 3 + static_cast<std::uint32_t>(sets.period);
    loop.end = sets.period == 1 ? LoopEnd::kFixedAfterStep3 : LoopEnd::kPeriod2;
  } else {
    // A period of 2 gives 65539 + 2 = 65541 steps.
    loop.steps = kWrapStore + static_cast<std::uint32_t>(sets.period);
    loop.end = LoopEnd::kAfterWWraps;
    loop.wraps = true;
  }

  // From the first repeat on the totals only come round again.
  const std::uint32_t looked_at = std::min<std::uint32_t>(loop.steps, static_cast<std::uint32_t>(sets.first_repeat()));
  // Starting at 1 keeps counts[0], the initial marks, out of the answer.
  for (std::uint32_t step = 1; step <= looked_at; ++step) {
    const std::uint32_t total = sets.counts[step] + loop.heavy_total;
    // A total of 65535 still passes. The first one above it replaces the ending chosen earlier and
    // discards the maximum gathered so far.
    if (total > kLargestTotal) {
      loop.overflow_step = step;
      loop.overflow_total = total;
      loop.steps = step;
      loop.end = LoopEnd::kTotalAbove65535;
      loop.wraps = false;
      loop.answer = 0;
      return loop;
    }
    loop.answer = std::max(loop.answer, total);
  }
  return loop;
}

const char* LoopEndName(LoopEnd end) {
  switch (end) {
    case LoopEnd::kNoMarksAfterStep1:
      return "no marks after step 1";
    case LoopEnd::kFixedAfterStep3:
      return "fixed after step 3";
    case LoopEnd::kPeriod2:
      return "period 2";
    case LoopEnd::kAfterWWraps:
      return "after W wraps";
    case LoopEnd::kTotalAbove65535:
      return "total above 65535";
  }
  return "";
}

}  // namespace explain
