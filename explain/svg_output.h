// The pictures of a small graph in SVG, from one layout: the graph with its
// vertex numbers, colour classes and components, then one small picture of
// the marks after each step. Every vertex of a step's picture is a
// <circle data-vertex="V"> inside a <g data-step="T">, so a reader of the
// page can find each one.
#pragma once

#include <string>

#include "explanation.h"
#include "graph_picture.h"
#include "graphviz_layout.h"

namespace explain {

// `explanation` is of a file solution accepts; `picture` and `layout` are
// of its graph.
std::string StepsSvg(const Explanation& explanation, const GraphPicture& picture, const Layout& layout);

}  // namespace explain
