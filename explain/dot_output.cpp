#include "dot_output.h"

#include <vector>

#include "concat.h"

namespace explain {
namespace {

// A DOT string's contents: quotes and backslashes escaped (a backslash
// would otherwise start one of Graphviz's label escapes), control
// characters, a line end among them, shown as '?'.
std::string DotString(std::string_view text) {
  std::string quoted;
  for (const char c : text) {
    if (c == '"' || c == '\\') quoted += '\\';
    // The cast matters where char is signed: bytes from 0x80 up, as in UTF-8 names, would be
    // negative there and turn into '?'.
    quoted += static_cast<unsigned char>(c) < 0x20 || c == 0x7f ? '?' : c;
  }
  return quoted;
}

const char* Shape(VertexClass vertex_class) {
  switch (vertex_class) {
    case VertexClass::kColour1:
      return "box";
    case VertexClass::kOddCycle:
      return "diamond";
    case VertexClass::kColour0:
    // Isolated vertices share the circle with colour 0; their own cluster tells them apart.
    case VertexClass::kIsolated:
      break;
  }
  return "circle";
}

std::string Vertex(const GraphPicture& picture, const std::vector<std::uint8_t>& marked, int v) {
  std::string attributes;
  const char* shape = Shape(picture.vertex_class[static_cast<std::size_t>(v)]);
  // The circle is the default set in the graph's header, so it is left out here; an unmarked
  // circle is written as its bare number.
  if (std::string_view(shape) != "circle") attributes = Cat("shape=", shape);
  if (marked[static_cast<std::size_t>(v)] == 1) {
    attributes += Cat(attributes.empty() ? "" : ", ", "fillcolor=\"#c0392b\", fontcolor=white");
  }
  return attributes.empty() ? Cat("    ", v, ";\n") : Cat("    ", v, " [", attributes, "];\n");
}

}  // namespace

std::string ToDot(const std::string& file, const GraphPicture& picture, std::int64_t step) {
  const std::vector<std::uint8_t> marked = picture.MarkedAfter(step);
  int count = 0;
  // Marks are 0 or 1, so their sum is the number of marked vertices.
  for (int v = 1; v <= picture.n; ++v) count += marked[static_cast<std::size_t>(v)];
  // Step 3 with 2 of 5 vertices marked reads "after step 3, 2 of 5 marked"; step 0 has its own
  // wording because no step has been taken yet.
  std::string dot = Cat("graph tambril {\n  label=\"", DotString(file), step == 0 ? ": step 0, " : ": after step ");
  if (step != 0) dot += Cat(step, ", ");
  dot += Cat(count, " of ", picture.n, " marked\";\n  labelloc=t;\n",
             "  node [shape=circle, style=filled, fillcolor=white, fontcolor=black];\n");
  // Each vertex and edge goes into its component's cluster, in order.
  std::vector<std::vector<int>> vertices_of(picture.components.size());
  // Component numbers start at 1, the index into the vector at 0.
  for (int v = 1; v <= picture.n; ++v) vertices_of[static_cast<std::size_t>(picture.component[static_cast<std::size_t>(v)]) - 1].push_back(v);
  std::vector<std::vector<std::size_t>> edges_of(picture.components.size());
  for (std::size_t e = 0; e < picture.edges.size(); ++e) {
    // Both ends of an edge lie in the same component, so looking up the first is enough.
    edges_of[static_cast<std::size_t>(picture.component[static_cast<std::size_t>(picture.edges[e].first)]) - 1].push_back(e);
  }
  std::vector<int> isolated;
  for (std::size_t c = 0; c < picture.components.size(); ++c) {
    const Component& component = picture.components[c];
    if (component.size <= 1) {
      isolated.push_back(component.smallest);
      continue;
    }
    // The smallest vertex belongs to one component alone, which makes the cluster's name unique.
    // Graphviz draws a box around a subgraph because its name starts with "cluster".
    dot += Cat("  subgraph cluster_", component.smallest, " {\n    label=\"component of vertex ", component.smallest, ": ",
               component.two_coloured ? "two-coloured" : "odd cycle", "\";\n");
    for (const int v : vertices_of[c]) dot += Vertex(picture, marked, v);
    for (const std::size_t e : edges_of[c]) dot += Cat("    ", picture.edges[e].first, " -- ", picture.edges[e].second, ";\n");
    dot += "  }\n";
  }
  if (!isolated.empty()) {
    dot += "  subgraph cluster_isolated {\n    label=\"without edges\";\n";
    for (const int v : isolated) dot += Vertex(picture, marked, v);
    dot += "  }\n";
  }
  return dot + "}\n";
}

}  // namespace explain
