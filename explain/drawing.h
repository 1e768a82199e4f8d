// The drawing of a small input: the graph once, then its marks after each
// step from step 0 until a marked set repeats, all in one layout, with the
// answer's step picked out and the settled steps labelled by their parity.
// Larger inputs, files solution rejects and hosts without Graphviz get a
// reason instead.
#pragma once

#include <string>

#include "explanation.h"

namespace explain {

// The most vertices drawn: more make the small pictures a tangle.
inline constexpr int kLargestDrawn = 40;

struct Drawing {
  std::string svg;     // one <svg> element; empty when there is no drawing
  std::string reason;  // why not, for a person
};

Drawing DrawSteps(const Explanation& explanation);

// The judges' picture alone: the graph with the marks as read, for the
// same inputs as DrawSteps, with the same reasons where there is none.
Drawing DrawJudgesPicture(const Explanation& explanation);

// The drawing as a standalone SVG document's one element: the pictures, or
// one line of text with the reason. Either can be put inside an HTML page.
std::string DrawingAsSvg(const Drawing& drawing);

}  // namespace explain
