#include "components.h"

#include <algorithm>
#include <utility>

namespace explain {

std::vector<int> ComponentSizes(int n, const std::vector<std::pair<int, int>>& edges) {
  std::vector<int> parent(static_cast<std::size_t>(n) + 1);
  std::vector<int> size(static_cast<std::size_t>(n) + 1, 1);
  for (int v = 0; v <= n; ++v) parent[static_cast<std::size_t>(v)] = v;
  const auto root = [&](int v) {
    while (parent[static_cast<std::size_t>(v)] != v) {
      parent[static_cast<std::size_t>(v)] = parent[static_cast<std::size_t>(parent[static_cast<std::size_t>(v)])];
      v = parent[static_cast<std::size_t>(v)];
    }
    return v;
  };
  // Once all n vertices are one component the remaining edges change
  // nothing: a dense graph gets there within its first few thousand edges.
  int components = n;
  for (auto edge = edges.begin(); edge != edges.end() && components > 1; ++edge) {
    // Most vertices soon point straight at their root: two that point at
    // the same vertex are in one set already.
    if (parent[static_cast<std::size_t>(edge->first)] == parent[static_cast<std::size_t>(edge->second)]) continue;
    int a = root(edge->first);
    int b = root(edge->second);
    if (a == b) continue;
    if (size[static_cast<std::size_t>(a)] < size[static_cast<std::size_t>(b)]) std::swap(a, b);
    parent[static_cast<std::size_t>(b)] = a;
    size[static_cast<std::size_t>(a)] += size[static_cast<std::size_t>(b)];
    --components;
  }
  std::vector<int> sizes(static_cast<std::size_t>(n) + 1, 0);
  for (int v = 1; v <= n; ++v) sizes[static_cast<std::size_t>(v)] = size[static_cast<std::size_t>(root(v))];
  return sizes;
}

ComponentSummary SummariseComponents(const Adjacency& lists, const std::vector<std::uint8_t>& marks,
                                     const std::vector<int>& sizes, VertexColours* colours) {
  ComponentSummary summary;
  const int n = lists.n;
  std::vector<std::int32_t> comp(static_cast<std::size_t>(n) + 1, 0);
  std::vector<std::uint8_t> colour(static_cast<std::size_t>(n) + 1, 0);
  // The recursion of the search as a stack of vertices and the position of
  // the next neighbour each looks at.
  struct Frame {
    int v;
    std::int32_t at;
  };
  std::vector<Frame> stack;
  stack.reserve(static_cast<std::size_t>(n));
  for (int start = 1; start <= n; ++start) {
    if (comp[static_cast<std::size_t>(start)] != 0) continue;
    summary.components.push_back(Component{start, 0, true, {}});
    Component& component = summary.components.back();
    const std::int32_t number = static_cast<std::int32_t>(summary.components.size());
    const auto visit = [&](int v, int c) {
      comp[static_cast<std::size_t>(v)] = number;
      colour[static_cast<std::size_t>(v)] = static_cast<std::uint8_t>(c);
      ++component.size;
      ++component.classes[c].size;
      component.classes[c].marked += marks[static_cast<std::size_t>(v)];
      stack.push_back(Frame{v, lists.start[static_cast<std::size_t>(v)]});
    };
    // The whole component is coloured and has an odd cycle: the rest of its
    // search can change nothing.
    const int whole = sizes[static_cast<std::size_t>(start)];
    const auto settled = [&] { return component.size == whole && !component.two_coloured; };
    visit(start, 0);
    while (!stack.empty() && !settled()) {
      Frame& frame = stack.back();
      if (frame.at == lists.start[static_cast<std::size_t>(frame.v) + 1]) {
        stack.pop_back();
        if (!stack.empty()) {
          // Back in the caller: the colour test of the neighbour that led here.
          Frame& caller = stack.back();
          const int w = lists.neighbours[static_cast<std::size_t>(caller.at++)];
          if (colour[static_cast<std::size_t>(w)] == colour[static_cast<std::size_t>(caller.v)]) component.two_coloured = false;
        }
        continue;
      }
      const int w = lists.neighbours[static_cast<std::size_t>(frame.at)];
      const int c = colour[static_cast<std::size_t>(frame.v)];
      if (comp[static_cast<std::size_t>(w)] == 0) {
        visit(w, 1 - c);  // the colour test follows when w's search returns
        continue;
      }
      ++frame.at;
      if (colour[static_cast<std::size_t>(w)] == c) component.two_coloured = false;
    }
    stack.clear();
  }
  if (colours != nullptr) *colours = VertexColours{std::move(comp), std::move(colour)};

  for (int v = 1; v <= n; ++v) summary.marked += marks[static_cast<std::size_t>(v)];
  for (const Component& component : summary.components) {
    if (component.size <= 1) {
      ++summary.isolated;
      summary.isolated_marked += component.classes[0].marked;
      continue;
    }
    const bool marked0 = component.classes[0].marked > 0;
    const bool marked1 = component.classes[1].marked > 0;
    if (!marked0 && !marked1) continue;
    if ((marked0 && marked1) || !component.two_coloured) {
      summary.even += component.size;
      summary.odd += component.size;
    } else {
      const int c = marked0 ? 0 : 1;
      summary.even += component.classes[c].size;
      summary.odd += component.classes[1 - c].size;
    }
  }
  summary.answer = std::max({summary.marked, summary.even, summary.odd});
  return summary;
}

}  // namespace explain
