// The judges' picture of a small input: its graph with the marks as read,
// alone, large enough to read as a thumbnail. Plain SVG that a judge's page
// keeps whole when it cleans what it shows: only shapes and text, no
// scripts, no references, no data attributes, no comments.
#pragma once

#include <string>

#include "graph_picture.h"
#include "graphviz_layout.h"

namespace explain {

// `picture` and `layout` are of a graph solution accepts.
std::string JudgesPictureSvg(const GraphPicture& picture, const Layout& layout);

}  // namespace explain
