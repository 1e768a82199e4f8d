// Mark patterns for the families: none, all, the family's first vertex (end),
// one colour class (side), each vertex with a chance in per cent (random), or
// a given number of random vertices (count).
#pragma once

#include <vector>

#include "families.h"
#include "parameters.h"
#include "random_source.h"

namespace gen {

// marks[v] for v in 1..n, by marks=, density= and count=.
std::vector<int> ChooseMarks(Parameters& p, const Shape& shape, RandomSource& random);

// Vertices by colour of a breadth-first two-colouring from `first`, then from
// each vertex not reached yet, in order; layer parity where there is an odd cycle.
std::vector<int> Colours(const GraphBuilder& graph, int first);


}  // namespace gen
