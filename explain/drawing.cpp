/*
 * Makes a drawing of an explained input, or a reason why there is none. DrawSteps and
 * DrawJudgesPicture share DrawWith and differ only in the function it calls last, once picture and
 * layout exist. DrawingAsSvg turns either outcome into one svg element.
 */
#include "drawing.h"

#include "concat.h"
#include "graph_picture.h"
#include "graphviz_layout.h"
#include "judges_picture.h"
#include "markup.h"
#include "svg_output.h"

namespace explain {

namespace {

// The graph's layout, or in `drawing` why it has none: a drawing is made
// only of a graph solution accepts, small enough to read, placed by Graphviz.
template <typename Draw>
Drawing DrawWith(const Explanation& explanation, Draw draw) {
  Drawing drawing;
  // The checks come before the work they guard: the graph is read only if accepted, and no layout
  // is asked for above kLargestDrawn vertices.
  if (!explanation.solution_answers()) {
    drawing.reason = "solution rejects the file: no graph to draw";
    return drawing;
  }
  const int n = explanation.solution.graph.n;
  if (n > kLargestDrawn) {
    drawing.reason = Cat(n, " vertices: too large to draw (at most ", kLargestDrawn, ")");
    return drawing;
  }
  const GraphPicture picture = PictureOf(explanation.solution.graph);
  const Layout layout = LayOut(picture);
  if (!layout.placed) {
    drawing.reason = layout.reason;
    return drawing;
  }
  drawing.svg = draw(picture, layout);
  return drawing;
}

}  // namespace

Drawing DrawSteps(const Explanation& explanation) {
  return DrawWith(explanation, [&](const GraphPicture& picture, const Layout& layout) {
    return StepsSvg(explanation, picture, layout);
  });
}

Drawing DrawJudgesPicture(const Explanation& explanation) { return DrawWith(explanation, JudgesPictureSvg); }

std::string DrawingAsSvg(const Drawing& drawing) {
  if (!drawing.svg.empty()) return drawing.svg;
  // An estimate of 7 units a character plus 16 for margins: a reason of 43 characters gets a width
  // of 317.
  const std::size_t width = 16 + 7 * drawing.reason.size();
  return Cat("<svg xmlns=\"http://www.w3.org/2000/svg\" class=\"tambril-no-drawing\" width=\"", width,
             "\" height=\"24\" font-family=\"DejaVu Sans, sans-serif\" font-size=\"12\"><text x=\"4\" y=\"16\">",
             EscapeMarkup(drawing.reason), "</text></svg>\n");
}

}  // namespace explain
