// Fixed file names resolved the way a case-insensitive file system would.
//
// The programs open their task files by fixed names whose letter case differs
// between them; on a host that ignores case they are one file. Here the name
// is looked up in the current directory: an entry spelled exactly as asked
// wins, otherwise the first entry (in byte order) that matches with ASCII
// letters compared without case, otherwise the name itself.
#pragma once

#include <cstddef>

namespace platform {

// Longest name this lookup resolves; longer names are returned unchanged.
constexpr std::size_t kMaxResolvedName = 255;

// Writes the entry to open for `name` into `out` (room for kMaxResolvedName + 1
// characters) and returns `out`. Never allocates; a directory that cannot be
// read resolves to `name` itself.
const char* resolve_case_insensitive(const char* name, char* out);

}  // namespace platform
