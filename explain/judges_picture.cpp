/*
 * Writes the judges' picture as one string of SVG. The sizes come first, from the number of
 * vertices; Placement then gives the coordinates that edges, circles and numbers all share, so a
 * line ends at the centres of its circles. SVG paints in document order, so background, edges,
 * circles and numbers must be written in that sequence.
 */
#include "judges_picture.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "concat.h"
#include "placement.h"

namespace explain {
namespace {

constexpr char kMarked[] = "#c0392b";
constexpr char kUnmarked[] = "#ffffff";
// Lines this thick, and circles this large, stay clear when the picture
// is shrunk to a 200-pixel thumbnail.
constexpr char kLineWidth[] = "3";

// One decimal is kept: 12.34 becomes "12.3" and 200 becomes "200.0".
std::string Num(double value) {
  char text[32];
  std::snprintf(text, sizeof text, "%.1f", value);
  return text;
}

const char* Plural(std::size_t count, const char* one, const char* more) { return count == 1 ? one : more; }

}  // namespace

std::string JudgesPictureSvg(const GraphPicture& picture, const Layout& layout) {
  const int n = picture.n;
  // Wider for more vertices, but never so wide that a thumbnail shrinks it
  // much; the circles shrink a little instead.
  const double side = std::clamp(std::round(40 * std::sqrt(static_cast<double>(n)) + 60), 200.0, 320.0);
  // With 16 vertices the side is 220 and the radius 12; with 40 they are 313 and 10. Up to 9
  // vertices the side stays at its minimum of 200.
  const double radius = std::clamp(std::round(14 - n / 10.0), 10.0, 13.0);
  const Placement at(layout, n, side, radius + 8);
  const std::string width = Num(side), height = Num(at.height());
  // Entry 0 belongs to no vertex, so the count starts at entry 1.
  const auto marked = static_cast<std::size_t>(std::count(picture.initial.begin() + 1, picture.initial.end(), 1));

  // The viewBox repeats width and height, so one unit is one pixel at full size and everything
  // shrinks together.
  std::string svg = Cat("<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"", width, "\" height=\"", height, "\" viewBox=\"0 0 ",
                        width, " ", height, "\" font-family=\"DejaVu Sans, sans-serif\">\n");
  svg += Cat("<title>", n, Plural(static_cast<std::size_t>(n), " vertex, ", " vertices, "), picture.edges.size(),
             Plural(picture.edges.size(), " edge, ", " edges, "), marked, " marked at the start</title>\n");
  svg += Cat("<rect width=\"", width, "\" height=\"", height, "\" fill=\"#ffffff\"/>\n");
  svg += Cat("<g stroke=\"#555555\" stroke-width=\"", kLineWidth, "\" stroke-linecap=\"round\">");
  for (const auto& [x, y] : picture.edges) {
    svg += Cat("<line x1=\"", Num(at.X(x)), "\" y1=\"", Num(at.Y(x)), "\" x2=\"", Num(at.X(y)), "\" y2=\"", Num(at.Y(y)), "\"/>");
  }
  svg += Cat("</g>\n<g stroke=\"#222222\" stroke-width=\"", kLineWidth, "\">");
  // Unmarked circles are filled white rather than left open, which hides the line ends beneath
  // them.
  for (int v = 1; v <= n; ++v) {
    const bool is_marked = picture.initial[static_cast<std::size_t>(v)] == 1;
    svg += Cat("<circle cx=\"", Num(at.X(v)), "\" cy=\"", Num(at.Y(v)), "\" r=\"", Num(radius), "\" fill=\"",
               is_marked ? kMarked : kUnmarked, "\"/>");
  }
  // The numbers in white on a mark, in black elsewhere.
  svg += Cat("</g>\n<g text-anchor=\"middle\" font-size=\"", Num(radius - 2), "\" font-weight=\"bold\">");
  for (int v = 1; v <= n; ++v) {
    const bool is_marked = picture.initial[static_cast<std::size_t>(v)] == 1;
    // y sets the baseline of the text, so it is lowered by 0.35 of the font size to centre the
    // digits: 3.5 for radius 12 and font size 10.
    svg += Cat("<text x=\"", Num(at.X(v)), "\" y=\"", Num(at.Y(v) + 0.35 * (radius - 2)), "\" fill=\"", is_marked ? "#ffffff" : "#000000", "\">", v,
               "</text>");
  }
  return svg + "</g>\n</svg>\n";
}

}  // namespace explain
