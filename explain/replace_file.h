// Writing an output file whole or not at all: the bytes go into a new file
// beside it, which then takes its name. A write that fails halfway leaves
// whatever was there before, and no partial file.
#pragma once

#include <string>
#include <string_view>

namespace explain {

// On failure returns false with a short reason ("Permission denied", ...).
bool WriteWholeFile(const std::string& path, std::string_view bytes, std::string* reason);

// Whether the two names are one existing file, so that writing one would
// replace the other.
bool SameFile(const std::string& a, const std::string& b);

}  // namespace explain
