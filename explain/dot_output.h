// The graph in Graphviz's DOT language, with the marks of one step: text
// only, so it is the same on every host and needs no Graphviz to make.
#pragma once

#include <cstdint>
#include <string>

#include "graph_picture.h"

namespace explain {

// Each component with edges is a cluster (the vertices without edges share
// one); a marked vertex is filled; in a two-coloured component colour 0 is a
// circle and colour 1 a box, and a component with an odd cycle has diamonds.
// `file` names the input in the graph's label.
std::string ToDot(const std::string& file, const GraphPicture& picture, std::int64_t step);

}  // namespace explain
