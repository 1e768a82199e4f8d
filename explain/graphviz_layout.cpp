/*
 * Turns a graph into vertex positions by sending it as DOT text to neato and reading back the
 * plain-format answer. The output is parsed only when the program started, finished and exited
 * with 0. Each failure returns early with a reason in words, and the placed flag is set only once
 * every vertex has a position.
 */
#include "graphviz_layout.h"

#include <sstream>

#include "child_process.h"
#include "concat.h"

namespace explain {
namespace {

// Vertices as small circles of one size: the pictures draw their own.
// Components are packed apart with room for the frames drawn round them.
std::string LayoutInput(const GraphPicture& picture) {
  // The fixed start value seeds neato's initial placement, so it does not vary from run to run.
  std::string dot = "graph layout {\n  start=1;\n  pack=24;\n  node [shape=circle, width=0.3, fixedsize=true, label=\"\"];\n";
  for (int v = 1; v <= picture.n; ++v) dot += Cat("  ", v, ";\n");
  for (const auto& [x, y] : picture.edges) dot += Cat("  ", x, " -- ", y, ";\n");
  return dot + "}\n";
}

// The "node NAME X Y ..." lines of the plain format.
bool ReadPlaces(const std::string& plain, int n, std::vector<Point>* at) {
  at->assign(static_cast<std::size_t>(n) + 1, Point{});
  std::vector<bool> seen(static_cast<std::size_t>(n) + 1, false);
  std::istringstream lines(plain);
  std::string line;
  while (std::getline(lines, line)) {
    std::istringstream words(line);
    std::string kind;
    long long v = 0;
    Point point;
    if (!(words >> kind) || kind != "node") continue;
    // The range check comes before v is used as an index: with n = 3, a line for vertex 4 rejects
    // the whole output.
    if (!(words >> v >> point.x >> point.y) || v < 1 || v > n) return false;
    (*at)[static_cast<std::size_t>(v)] = point;
    seen[static_cast<std::size_t>(v)] = true;
  }
  for (int v = 1; v <= n; ++v) {
    if (!seen[static_cast<std::size_t>(v)]) return false;
  }
  return true;
}

}  // namespace

Layout LayOut(const GraphPicture& picture) {
  Layout layout;
  const FilterRun run = RunFilter({"neato", "-Tplain"}, LayoutInput(picture));
  if (!run.started) {
    layout.reason = run.missing ? Cat("Graphviz is ", run.reason, ": no drawing")
                                : Cat("Graphviz's neato cannot be started (", run.reason, "): no drawing");
    return layout;
  }
  if (!run.finished || run.exit_status != 0) {
    // An exit status means something only for a run that finished; otherwise the run's own reason
    // is used.
    std::string why = run.finished ? Cat("status ", run.exit_status) : run.reason;
    // Without a newline find gives npos, and substr then keeps the whole text.
    const std::string first_error = run.errors.substr(0, run.errors.find('\n'));
    if (!first_error.empty()) why += Cat(": ", first_error);
    layout.reason = Cat("Graphviz's neato failed (", why, "): no drawing");
    return layout;
  }
  if (!ReadPlaces(run.output, picture.n, &layout.at)) {
    layout.reason = "Graphviz's neato placed not every vertex: no drawing";
    return layout;
  }
  layout.placed = true;
  return layout;
}

}  // namespace explain
