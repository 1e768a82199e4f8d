// One self-contained HTML page about one input: the drawing of its marks
// step by step (or why there is none) and the account in words that the
// text form gives. Nothing outside the page is referred to.
#pragma once

#include <string>

#include "drawing.h"
#include "explanation.h"

namespace explain {

std::string ToHtml(const Explanation& explanation, const Drawing& drawing);

}  // namespace explain
