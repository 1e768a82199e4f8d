// One task file before it is written: the graph and the marks as numbers,
// and the few token-level changes that make an invalid file of a valid one.
//
// Tokens are numbered in reading order: 0 is N, 1..N the marks, N+1 is M,
// then each edge's two ends.
#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace gen {

// Vertex numbers fit 16 bits; a value out of range that an invalid file
// needs is written through `replaced`. Four bytes an edge keep the largest
// file's edges small.
using Edge = std::pair<std::uint16_t, std::uint16_t>;

class PairStream;

struct Task {
  int n = 0;
  std::vector<int> marks;  // marks[v] for v in 1..n; entry 0 unused
  std::vector<Edge> edges;
  // In place of `edges`: random pairs drawn as the file is written. Writing
  // the file uses it up.
  std::shared_ptr<PairStream> stream;

  // Token number -> the text written in its place.
  std::map<std::size_t, std::string> replaced;
  // Tokens from this number on are not written (the file ends early).
  std::size_t end_token = SIZE_MAX;
  // Numbers written on one more line after the last edge.
  std::vector<std::int64_t> extra_line;
  // Bytes written after everything else.
  std::string trailer;

  std::size_t EdgeCount() const;
  std::size_t MarkToken(int v) const { return static_cast<std::size_t>(v); }
  std::size_t CountToken() const { return static_cast<std::size_t>(n) + 1; }
  std::size_t EdgeToken(std::size_t edge, int end) const {
    return static_cast<std::size_t>(n) + 2 + 2 * edge + static_cast<std::size_t>(end);
  }
};

// A task of n vertices, no marks and no edges.
Task EmptyTask(int n);

}  // namespace gen
