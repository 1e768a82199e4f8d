// The explanation as one JSON object, for tools (check-tests reads it). Every
// key is always present; a value that does not apply is null.
#pragma once

#include <string>

#include "explanation.h"

namespace explain {

std::string ToJson(const Explanation& explanation);

}  // namespace explain
