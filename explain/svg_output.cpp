/*
 * Builds one SVG string by appending fragments, and paint order follows append order, so later
 * elements cover earlier ones. StepsSvg fixes the sizes first, then appends the backdrop, the
 * graph, the legend and a row-wrapped grid of step pictures. GraphPart and StepPart draw from
 * their own origin and are moved into place by the translate of the group around them, while
 * Legend uses coordinates of the whole drawing. One Placement serves all step pictures, so a
 * vertex stays at the same spot from step to step.
 */
#include "svg_output.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "concat.h"
#include "placement.h"

namespace explain {
namespace {

// Colours: one for a mark, one for the answer's step, one for the settled steps.
constexpr char kMarked[] = "#c0392b";
constexpr char kUnmarked[] = "#ffffff";
constexpr char kAnswer[] = "#e67e22";
constexpr char kSettled[] = "#6c3483";
constexpr char kBackdrop[] = "#f4f4f4";
constexpr double kGap = 10;       // between pictures, and around them all
constexpr double kLabels = 46;    // under a step's picture: three lines of text
constexpr double kStepRadius = 7;
constexpr double kGraphRadius = 11;
constexpr double kRowWidth = 1000;  // the step pictures wrap at about this width

// Fixed notation with one decimal, so 19.84 becomes 19.8. The SVG number lists use commas and
// spaces as separators, so this relies on a C locale whose decimal mark is a point.
std::string Num(double value) {
  char text[32];
  std::snprintf(text, sizeof text, "%.1f", value);
  return text;
}

// Stroke settings sit on the group and the lines inherit them. Callers append this before the
// vertices, whose filled shapes then hide the line ends.
std::string Edges(const GraphPicture& picture, const Placement& at, const char* width) {
  std::string lines = Cat("<g stroke=\"#8a8a8a\" stroke-width=\"", width, "\">");
  for (const auto& [x, y] : picture.edges) {
    lines += Cat("<line x1=\"", Num(at.X(x)), "\" y1=\"", Num(at.Y(x)), "\" x2=\"", Num(at.X(y)), "\" y2=\"", Num(at.Y(y)), "\"/>");
  }
  return lines + "</g>";
}

// Fill and stroke come from the caller's group. The factors give the three shapes nearly equal
// areas: with r = 11 the box is 19.8 wide (about 392), the diamond reaches 13.75 from its centre
// (about 378) and the circle covers about 380.
std::string Shape(VertexClass vertex_class, double x, double y) {
  const double r = kGraphRadius;
  switch (vertex_class) {
    case VertexClass::kColour1:
      return Cat("<rect x=\"", Num(x - 0.9 * r), "\" y=\"", Num(y - 0.9 * r), "\" width=\"", Num(1.8 * r), "\" height=\"",
                 Num(1.8 * r), "\"/>");
    case VertexClass::kOddCycle:
      return Cat("<polygon points=\"", Num(x), ",", Num(y - 1.25 * r), " ", Num(x + 1.25 * r), ",", Num(y), " ", Num(x), ",",
                 Num(y + 1.25 * r), " ", Num(x - 1.25 * r), ",", Num(y), "\"/>");
    case VertexClass::kColour0:
    case VertexClass::kIsolated:
      break;
  }
  return Cat("<circle cx=\"", Num(x), "\" cy=\"", Num(y), "\" r=\"", Num(r), "\"/>");
}

// The graph itself: numbers, colour classes by shape, each component with
// edges in a dashed frame.
std::string GraphPart(const GraphPicture& picture, const Placement& at, double side) {
  std::string svg = Cat("<rect width=\"", Num(side), "\" height=\"", Num(at.height()), "\" fill=\"#ffffff\" stroke=\"#bbbbbb\"/>");
  svg += "<g fill=\"none\" stroke=\"#9a9a9a\" stroke-dasharray=\"4 3\">";
  for (std::size_t c = 0; c < picture.components.size(); ++c) {
    if (picture.components[c].size <= 1) continue;
    // The bounds start inside out, so for coordinates from 0 to side the first vertex of the
    // component replaces them all.
    double left = side, top = side, right = 0, bottom = 0;
    for (int v = 1; v <= picture.n; ++v) {
      // picture.component numbers components from 1, while the components vector is indexed from
      // 0.
      if (static_cast<std::size_t>(picture.component[static_cast<std::size_t>(v)]) != c + 1) continue;
      left = std::min(left, at.X(v));
      right = std::max(right, at.X(v));
      top = std::min(top, at.Y(v));
      bottom = std::max(bottom, at.Y(v));
    }
    // 16 in all, more than the diamond's reach of 13.75, so the frame clears the widest shape.
    const double pad = kGraphRadius + 5;
    svg += Cat("<rect x=\"", Num(left - pad), "\" y=\"", Num(top - pad), "\" width=\"", Num(right - left + 2 * pad),
               "\" height=\"", Num(bottom - top + 2 * pad), "\" rx=\"8\"/>");
  }
  svg += "</g>" + Edges(picture, at, "1.5") + "<g fill=\"#ffffff\" stroke=\"#333333\" stroke-width=\"1.5\">";
  for (int v = 1; v <= picture.n; ++v) svg += Shape(picture.vertex_class[static_cast<std::size_t>(v)], at.X(v), at.Y(v));
  svg += "</g><g text-anchor=\"middle\" font-size=\"10\">";
  // y is the text's baseline, so 3.5 lower brings the digits of size 10 to the middle of the
  // shape.
  for (int v = 1; v <= picture.n; ++v) svg += Cat("<text x=\"", Num(at.X(v)), "\" y=\"", Num(at.Y(v) + 3.5), "\">", v, "</text>");
  return svg + "</g>";
}

std::string Legend(const Explanation& e, double x) {
  const TaskGraph& graph = e.solution.graph;
  const std::string lines[] = {
      Cat(graph.n, graph.n == 1 ? " vertex, " : " vertices, ", graph.edges.size(), graph.edges.size() == 1 ? " edge" : " edges"),
      "in a two-coloured component: circle colour 0, box colour 1",
      "diamond: in a component with an odd cycle",
      "dashed frame: a component",
      "below, the marks after each step: filled = marked",
      Cat("answer ", e.components.answer, " (orange frame)"),
  };
  std::string svg;
  for (std::size_t i = 0; i < std::size(lines); ++i) {
    // Baselines run from 24 to 104 for the six lines, which fits the 110 that StepsSvg reserves; a
    // further line needs that figure raised. The text goes in unescaped, so it must hold no < or
    // &.
    svg += Cat("<text x=\"", Num(x), "\" y=\"", Num(kGap + 14 + 16 * static_cast<double>(i)), "\">", lines[i], "</text>");
  }
  return svg;
}

// Where a step stands once the sets repeat: from repeats_from on, each
// parity's set stays, until the first repeat shows an earlier set again.
std::string SettledNote(const StepAnalysis& steps, int t) {
  // Tested first, because this step also lies past repeats_from and would otherwise be called
  // settled. With repeats_from 3, period 2 and first repeat 5, steps 3 and 4 read odd and even,
  // and step 5 reads the same as step 3.
  if (t == steps.first_repeat()) return Cat("the same as step ", steps.repeats_from);
  if (t < steps.repeats_from) return "";
  if (steps.period == 1) return "settled: every step";
  return t % 2 == 0 ? "settled: even steps" : "settled: odd steps";
}

std::string StepPart(const Explanation& e, const GraphPicture& picture, const Placement& at, double side, int t, int answer_step) {
  const std::vector<std::uint8_t> marked = picture.MarkedAfter(t);
  const bool answer = t == answer_step;
  const double height = at.height();
  std::string svg = Cat("<rect width=\"", Num(side), "\" height=\"", Num(height + kLabels), "\" fill=\"#ffffff\" stroke=\"",
                        answer ? kAnswer : "#bbbbbb", "\" stroke-width=\"", answer ? "3" : "1", "\"/>");
  svg += Edges(picture, at, "1.2") + "<g stroke=\"#444444\">";
  for (int v = 1; v <= picture.n; ++v) {
    svg += Cat("<circle data-vertex=\"", v, "\" cx=\"", Num(at.X(v)), "\" cy=\"", Num(at.Y(v)), "\" r=\"", Num(kStepRadius),
               "\" fill=\"", marked[static_cast<std::size_t>(v)] == 1 ? kMarked : kUnmarked, "\"/>");
  }
  svg += Cat("</g><text x=\"6\" y=\"", Num(height + 13), "\">step ", t, ": ", e.steps.counts[static_cast<std::size_t>(t)],
             " marked</text>");
  const std::string settled = SettledNote(e.steps, t);
  // The three possible lines have fixed baselines at 13, 26 and 39 below the picture, within
  // kLabels; a missing note leaves its line blank and the answer does not move up.
  if (!settled.empty()) svg += Cat("<text x=\"6\" y=\"", Num(height + 26), "\" fill=\"", kSettled, "\">", settled, "</text>");
  if (answer) {
    svg += Cat("<text x=\"6\" y=\"", Num(height + 39), "\" fill=\"", kAnswer, "\" font-weight=\"bold\">answer ",
               e.components.answer, "</text>");
  }
  return svg;
}

}  // namespace

std::string StepsSvg(const Explanation& e, const GraphPicture& picture, const Layout& layout) {
  const int n = picture.n;
  // 16 vertices give 128; up to 14 give the minimum of 120, and from 39 on the maximum of 200.
  const double side = std::clamp(std::round(32 * std::sqrt(static_cast<double>(n))), 120.0, 200.0);
  const double graph_side = 2 * side;
  const Placement step_at(layout, n, side, kStepRadius + 6);
  const Placement graph_at(layout, n, graph_side, kGraphRadius * 1.3 + 6);

  const int last = e.steps.first_repeat();
  // Finds the earliest step whose count equals the answer. The last step is taken without
  // comparing, which also keeps the index within 0..last.
  int answer_step = 0;
  while (answer_step < last && e.steps.counts[static_cast<std::size_t>(answer_step)] != static_cast<std::uint32_t>(e.components.answer)) {
    ++answer_step;
  }
  const int pictures = last + 1;
  // The left border's gap is taken off first, then each column needs its picture and one gap: side
  // 128 gives 990 / 138, so 7 columns, or fewer when there are fewer pictures.
  const int columns = std::clamp(static_cast<int>((kRowWidth - kGap) / (side + kGap)), 1, pictures);
  // Division rounded up: 9 pictures in 4 columns take 3 rows.
  const int rows = (pictures + columns - 1) / columns;
  // The legend's lines need about 110 pixels beside the graph.
  const double steps_top = kGap + std::max(graph_at.height(), 110.0) + 2 * kGap;
  // The wider of the step grid and the graph with its legend, for whose text 330 is kept. With
  // side 128 and 5 columns that is 700 against 616.
  const double width = std::max(kGap + columns * (side + kGap), kGap + graph_side + 2 * kGap + 330);
  // Includes the gap below, so the last row also leaves the bottom border.
  const double card = step_at.height() + kLabels + kGap;
  const double height = steps_top + rows * card;

  std::string svg = Cat("<svg xmlns=\"http://www.w3.org/2000/svg\" class=\"tambril-drawing\" data-vertices=\"", n,
                        "\" data-steps=\"", pictures, "\" width=\"", Num(width), "\" height=\"", Num(height), "\" viewBox=\"0 0 ",
                        Num(width), " ", Num(height), "\" font-family=\"DejaVu Sans, sans-serif\" font-size=\"11\">\n");
  svg += Cat("<rect class=\"backdrop\" width=\"", Num(width), "\" height=\"", Num(height), "\" fill=\"", kBackdrop, "\"/>\n");
  svg += Cat("<g class=\"graph\" transform=\"translate(", Num(kGap), ",", Num(kGap), ")\">", GraphPart(picture, graph_at, graph_side),
             "</g>\n");
  svg += Cat("<g class=\"legend\">", Legend(e, kGap + graph_side + 2 * kGap), "</g>\n");
  for (int t = 0; t <= last; ++t) {
    // Row by row from the left: with 7 columns, step 9 stands in column 2 of row 1, both counted
    // from 0.
    const double x = kGap + (t % columns) * (side + kGap);
    const double y = steps_top + (t / columns) * card;
    svg += Cat("<g data-step=\"", t, "\" transform=\"translate(", Num(x), ",", Num(y), ")\">",
               StepPart(e, picture, step_at, side, t, answer_step), "</g>\n");
  }
  return svg + "</svg>\n";
}

}  // namespace explain
