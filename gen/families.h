// Graph families: random, path, cycle, star, complete, complete bipartite,
// grid, torus, tree, forest and several components, each with its size
// parameters. Vertices are numbered in construction order; `first` is the
// family's own first vertex (an end of the path, the centre of the star, a
// corner of the grid, the root of the tree), the one that marks=end marks.
#pragma once

#include <string>
#include <vector>

#include "graph_builder.h"
#include "parameters.h"
#include "random_source.h"

namespace gen {

struct Shape {
  GraphBuilder graph;
  int first = 1;
  bool random_order = false;  // the edges are random pairs in random order: nothing to shuffle
};

struct Family {
  const char* name;
  const char* sizes;  // the size parameters, for the help text
  const char* about;
  Shape (*build)(Parameters&, RandomSource&);
};

const std::vector<Family>& Families();

}  // namespace gen
