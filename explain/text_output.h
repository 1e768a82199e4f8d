// The explanation in words, for a person: a few lines, the verdicts first.
#pragma once

#include <string>

#include "explanation.h"

namespace explain {

std::string ToText(const Explanation& explanation);

}  // namespace explain
