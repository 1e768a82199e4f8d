// What every picture of a task's graph shows, gathered once from the graph
// as solution reads it: each vertex's component and colour class, the
// edges, and the marks after any step.
#pragma once

#include <cstdint>
#include <utility>
#include <vector>

#include "components.h"
#include "strict_reading.h"

namespace explain {

// How a vertex is drawn: by its colour class in a two-coloured component,
// otherwise by what its component is.
enum class VertexClass { kColour0, kColour1, kOddCycle, kIsolated };

struct GraphPicture {
  int n = 0;
  std::vector<std::pair<int, int>> edges;  // in file order
  std::vector<Component> components;       // by smallest vertex
  std::vector<std::int32_t> component;     // per vertex: 1 + its index in components
  std::vector<VertexClass> vertex_class;   // per vertex
  std::vector<std::uint8_t> initial;       // the marks at step 0, per vertex
  std::vector<std::int32_t> walks;         // ShortestWalks from them

  // The marks (index 1..n) after `step`, which is 0 or more.
  std::vector<std::uint8_t> MarkedAfter(std::int64_t step) const;
};

// `graph` is one that solution accepts.
GraphPicture PictureOf(const TaskGraph& graph);

}  // namespace explain
