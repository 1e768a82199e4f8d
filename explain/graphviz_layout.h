// Where Graphviz's neato places each vertex: one layout for every picture of
// a graph, from one run of the layout program.
#pragma once

#include <string>
#include <vector>

#include "graph_picture.h"

namespace explain {

struct Point {
  double x = 0;
  double y = 0;  // upwards, as Graphviz measures
};

struct Layout {
  bool placed = false;
  std::vector<Point> at;  // per vertex, index 1..n, in inches
  std::string reason;     // when not placed: why there is no drawing, for a person
};

// Runs `neato -Tplain` on the graph alone (no labels, so nothing of the
// input's names reaches it). Components are laid out apart and packed.
Layout LayOut(const GraphPicture& picture);

}  // namespace explain
