// The one file that the program reads, taken whole into memory.
#pragma once

#include <string>

namespace explain {

// Reads all of `path` into `bytes`. On failure returns false and puts a short
// reason in `reason` ("is a directory", "No such file or directory", ...).
bool ReadInputFile(const std::string& path, std::string* bytes, std::string* reason);

}  // namespace explain
