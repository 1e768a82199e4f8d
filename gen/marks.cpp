/*
 * Turns marks=, density= and count= into a 0 or 1 for each vertex of a family's graph. Vertices
 * count from 1, so the vectors hold n + 1 entries and entry 0 is unused. The side pattern relies
 * on Colours giving the shape's first vertex colour 0.
 */
#include "marks.h"

#include "refusal.h"

namespace gen {


std::vector<int> Colours(const GraphBuilder& graph, int first) {
  const int n = graph.n();
  std::vector<std::vector<int>> lists(static_cast<std::size_t>(n) + 1);
  for (const auto& [x, y] : graph.edges()) {
    lists[x].push_back(y);
    lists[y].push_back(x);
  }
  std::vector<int> colour(static_cast<std::size_t>(n) + 1, -1);
  std::vector<int> queue;
  auto search = [&](int start) {
    if (colour[start] != -1) return;
    colour[start] = 0;
    queue.assign(1, start);
    // The queue grows during the walk, so it is read by index: push_back may move its storage.
    for (std::size_t head = 0; head < queue.size(); ++head) {
      for (const int w : lists[queue[head]]) {
        if (colour[w] == -1) {
          // The first visit decides: in a triangle searched from 1, vertices 2 and 3 both get
          // colour 1.
          colour[w] = 1 - colour[queue[head]];
          queue.push_back(w);
        }
      }
    }
  };
  if (n >= 1) search(first);
  for (int v = 1; v <= n; ++v) search(v);
  return colour;
}

std::vector<int> ChooseMarks(Parameters& p, const Shape& shape, RandomSource& random) {
  const int n = shape.graph.n();
  const std::string pattern = p.Word("marks", "random", {"none", "all", "end", "side", "random", "count"});
  // Both numbers are asked for whatever the pattern, so a misplaced one gets the refusals below,
  // which name the pattern it goes with.
  const std::int64_t density = p.Number("density", 50, 0, 100, " (per cent of the vertices)");
  const std::int64_t count = p.Number("count", 1, 0, n, " (there are " + std::to_string(n) + " vertices)");
  if (p.Has("density") && pattern != "random") Refuse(p.kind() + ": density= goes with marks=random");
  if (p.Has("count") && pattern != "count") Refuse(p.kind() + ": count= goes with marks=count");

  std::vector<int> marks(static_cast<std::size_t>(n) + 1, 0);
  if (pattern == "all") {
    for (int v = 1; v <= n; ++v) marks[v] = 1;
  } else if (pattern == "end") {
    marks[shape.first] = 1;
  } else if (pattern == "side") {
    const std::vector<int> colour = Colours(shape.graph, shape.first);
    for (int v = 1; v <= n; ++v) marks[v] = colour[v] == 0 ? 1 : 0;
  } else if (pattern == "random") {
    for (int v = 1; v <= n; ++v) marks[v] = random.Percent(static_cast<int>(density)) ? 1 : 0;
  } else if (pattern == "count") {
    std::vector<int> order = Range(1, n);
    random.Shuffle(order);
    // The front of a shuffled order holds distinct vertices; for the same order, count=3 marks
    // those of count=2 and one more.
    for (std::int64_t i = 0; i < count; ++i) marks[order[static_cast<std::size_t>(i)]] = 1;
  }
  return marks;
}

}  // namespace gen
