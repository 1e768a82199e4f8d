// How tambril loads a task file: numbers in any of its forms, separated by
// any characters of code 32 or below, the data ending at a code 26; the rest
// of N's line, of M's line and of each edge's line skipped; only the ranges
// of its variables and tables checked.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace explain {

inline constexpr unsigned kMalformedNumber = 106;
inline constexpr unsigned kOutOfRange = 201;

struct LenientLoad {
  unsigned error = 0;  // 0, kMalformedNumber or kOutOfRange
  int input_line = 0;  // with an error: the line of the number it stops on
  std::string detail;  // with an error: what was read there, in words

  // What was stored before the end or the error.
  unsigned n = 0;
  std::vector<std::uint8_t> marks;               // marks[v] for v in 1..n; marks[0] unused
  std::vector<std::pair<unsigned, unsigned>> edges;  // matrix entries set, 1..2000 each, in file order

  // Set where the load is known to be the graph solution read: `edges` is
  // then left empty rather than copied.
  bool as_solution_read = false;
};

// `text` is the whole file, followed in memory by a 0 byte.
LenientLoad LoadLeniently(std::string_view text);

}  // namespace explain
