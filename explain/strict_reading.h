// How solution reads a task file: every value checked against the task's
// limits in file order, stopping at the first rule that fails, as "%d" reads.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace explain {

// The task as a valid file gives it.
struct TaskGraph {
  int n = 0;
  std::vector<std::uint8_t> marks;            // marks[v] for vertex v; marks[0] unused
  std::vector<std::pair<int, int>> edges;     // in file order, as written
};

struct StrictVerdict {
  bool accepted = false;
  // When rejected: the rule's source line and expression text as solution
  // reports them, the input line where it fails, and what was found there.
  int rule_line = 0;
  const char* expression = nullptr;
  int input_line = 0;
  std::string detail;
  TaskGraph graph;  // what was read: all of it when accepted, else what came before the broken rule

  // When accepted: tambril loads exactly this graph, without an error. So it
  // is when every number is plain decimal digits (no sign, at most 9) ended by
  // white space, and nothing follows N, M or an edge on its line: then its
  // reading finds the same numbers, and its line skips skip nothing else.
  bool same_for_tambril = false;
};

// Whether the reading looks for a pair read twice (rule 74) as it goes. A
// pair repeated is rare, and its table costs a cache miss per edge; a
// caller that finds repeats otherwise (RepeatsAPair, HasRepeatedPair) reads
// again with kChecked when there are any.
enum class RepeatedPairs { kChecked, kNotChecked };

// `text` is the whole file, followed in memory by a 0 byte.
StrictVerdict ReadStrictly(std::string_view text, RepeatedPairs repeated_pairs = RepeatedPairs::kChecked);

// Whether the graph's edges name some pair twice, in either order.
bool HasRepeatedPair(const TaskGraph& graph);

}  // namespace explain
