// One task file before it is written: the graph and the marks as numbers,
// and the few token-level changes that make an invalid file of a valid one.
//
// Tokens are numbered in reading order: 0 is N, 1..N the marks, N+1 is M,
// then each edge's two ends.
#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace gen {

using Edge = std::pair<int, int>;

struct Task {
  int n = 0;
  std::vector<int> marks;  // marks[v] for v in 1..n; entry 0 unused
  std::vector<Edge> edges;

  // Token number -> the text written in its place.
  std::map<std::size_t, std::string> replaced;
  // Tokens from this number on are not written (the file ends early).
  std::size_t end_token = SIZE_MAX;
  // Numbers written on one more line after the last edge.
  std::vector<std::int64_t> extra_line;
  // Bytes written after everything else.
  std::string trailer;

  std::size_t MarkToken(int v) const { return static_cast<std::size_t>(v); }
  std::size_t CountToken() const { return static_cast<std::size_t>(n) + 1; }
  std::size_t EdgeToken(std::size_t edge, int end) const { return static_cast<std::size_t>(n) + 2 + 2 * edge + end; }
};

// A task of n vertices, no marks and no edges.
Task EmptyTask(int n);

}  // namespace gen
