// tambril's step loop computed from the sets of the marking rule, never
// stepped: how many steps it performs, why it ends, where SUM overflows, and
// its answer.
//
// Only a value of 1 spreads: a vertex holding 2..255 keeps its value, marks
// no neighbour and adds its value to every total. A loop or an edge naming a
// vertex above N changes nothing. So the marked sets are those of the graph
// of the vertices holding 0 or 1 and the edges between them, and every total
// is that set's size plus the heavy vertices' values.
//
// The loop ends after step 1 when no vertex 1..N holds a non-zero value then
// (or N is 0). After step 3 it stores the state and ends at the first later
// step that returns to it: step 4 or 5 when the state after step 3 already
// repeats with period 1 or 2. Otherwise the counter W wraps, a new state is
// stored at step 65539, and the loop ends one period later.
#pragma once

#include <cstdint>
#include <string>

#include "lenient_reading.h"
#include "step_analysis.h"

namespace explain {

inline constexpr std::uint32_t kWrapStore = 65539;  // the step at which W is 3 again
inline constexpr std::uint32_t kLargestTotal = 65535;

enum class LoopEnd {
  kNoMarksAfterStep1,
  kFixedAfterStep3,
  kPeriod2,
  kAfterWWraps,
  kTotalAbove65535,
};

struct TambrilLoop {
  std::uint32_t steps = 0;     // literal steps performed (or the step whose SUM failed)
  LoopEnd end = LoopEnd::kNoMarksAfterStep1;
  bool wraps = false;
  std::uint32_t overflow_step = 0;  // the first step whose total exceeds 65535; 0 for none
  std::uint32_t overflow_total = 0;  // that total
  std::uint32_t heavy_total = 0;     // the values 2..255 together
  unsigned heavy_vertices = 0;
  std::uint32_t answer = 0;          // R, when the loop ends normally
  StepAnalysis sets;                 // the marked sets of the vertices holding 0 or 1
};

// The marked sets of the vertices holding 0 or 1, over the edges between
// them. `load` must have been loaded without an error.
StepAnalysis LightSets(const LenientLoad& load);

// The loop over `load` whose light vertices' sets are `light_sets`.
TambrilLoop RunTambrilLoop(const LenientLoad& load, StepAnalysis light_sets);

const char* LoopEndName(LoopEnd end);

}  // namespace explain
