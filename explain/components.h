// solution's colouring: components numbered by their smallest vertex, each
// coloured 0 and 1 by depth-first search from that vertex, and its answer
// from the colour classes.
#pragma once

#include <cstdint>
#include <utility>
#include <vector>

#include "adjacency.h"

namespace explain {

struct ColourClass {
  int size = 0;
  int marked = 0;
};

struct Component {
  int smallest = 0;
  int size = 0;
  bool two_coloured = true;  // no edge joins two vertices of one colour
  ColourClass classes[2];
};

struct ComponentSummary {
  std::vector<Component> components;  // every component, isolated vertices included, by smallest vertex
  int isolated = 0;                   // vertices without edges
  int isolated_marked = 0;
  int marked = 0;  // marks at the start
  int even = 0;    // r1: the count the even steps settle on
  int odd = 0;     // r2: the count the odd steps settle on
  int answer = 0;  // the largest of the three
};

// The number of vertices in each vertex's component (index 1..n), by
// union-find over the edges in one pass: cheaper than reading the lists.
std::vector<int> ComponentSizes(int n, const std::vector<std::pair<int, int>>& edges);

// Each vertex's component and colour, index 1..n: what a drawing shows.
struct VertexColours {
  std::vector<std::int32_t> component;  // 1 + its index in ComponentSummary::components
  std::vector<std::uint8_t> colour;     // 0 or 1
};

// `marks[v]` is 0 or 1 for v in 1..lists.n; `sizes` as ComponentSizes gives
// them for the same graph, so that the search of a component can stop once
// all of it is coloured and an odd cycle is found. With `colours`, each
// vertex's component and colour go there too.
ComponentSummary SummariseComponents(const Adjacency& lists, const std::vector<std::uint8_t>& marks,
                                     const std::vector<int>& sizes, VertexColours* colours = nullptr);

}  // namespace explain
