/*
 * Gathers what the drawings need from one graph. PictureOf builds the adjacency lists once and
 * derives components, colours, vertex classes and walks from them; MarkedAfter later answers for
 * any step from the stored walks and initial marks.
 */
#include "graph_picture.h"

#include "adjacency.h"
#include "step_analysis.h"

namespace explain {

std::vector<std::uint8_t> GraphPicture::MarkedAfter(std::int64_t step) const {
  // The qualification is needed: inside the member its own name hides the free function.
  return explain::MarkedAfter(walks, initial, step);
}

GraphPicture PictureOf(const TaskGraph& graph) {
  GraphPicture picture;
  picture.n = graph.n;
  picture.edges = graph.edges;
  picture.initial = graph.marks;
  const Adjacency lists = BuildAdjacency(graph.n, graph.edges);
  VertexColours colours;
  picture.components = SummariseComponents(lists, graph.marks, ComponentSizes(graph.n, graph.edges), &colours).components;
  picture.component = std::move(colours.component);
  picture.vertex_class.assign(static_cast<std::size_t>(graph.n) + 1, VertexClass::kIsolated);
  // Index 0 is unused and has component number 0, so the loop must start at 1.
  for (std::size_t v = 1; v < picture.vertex_class.size(); ++v) {
    const Component& component = picture.components[static_cast<std::size_t>(picture.component[v]) - 1];
    if (component.size <= 1) continue;
    picture.vertex_class[v] = !component.two_coloured   ? VertexClass::kOddCycle
                              : colours.colour[v] == 0 ? VertexClass::kColour0
                                                       : VertexClass::kColour1;
  }
  picture.walks = ShortestWalks(lists, graph.marks);
  return picture;
}

}  // namespace explain
