// Kinds for the features of invalid files. Each starts from a valid random
// file of n vertices and m edges and makes the least change that breaks
// exactly its rule (solution's first failed check is the one named), or
// that stops tambril with its error.
#include <climits>
#include <utility>

#include "feature_kinds.h"
#include "graph_builder.h"
#include "refusal.h"
#include "sizes.h"

namespace gen {
namespace {

struct Start {
  Task task;
  int n;
  std::int64_t m;
};

// The valid file the change is made in: n vertices, m random edges (at least
// `least_m`), random marks.
Start ValidStart(Parameters& p, RandomSource& random, std::int64_t least_m = 0, int least_n = 1, int fallback_n = 10,
                 const std::string& why = "") {
  const int n = SizeN(p, fallback_n, least_n, kMaxN, why);
  const std::int64_t m = SizeM(p, n, n + n / 2, least_m, PairsOf(n));
  GraphBuilder graph(n);
  AddRandomPairs(graph, random, m, Range(1, n));
  std::vector<int> marks = NoMarks(n);
  RandomMarks(marks, random, Range(1, n));
  // Random pairs are in random order and direction already.
  return {MakeTask(graph, marks, random, false), n, m};
}

// value=, a 32-bit number that `breaks` says breaks the rule.
int BadValue(Parameters& p, std::int64_t fallback, bool (*breaks)(std::int64_t, int), int n, const char* rule) {
  const std::int64_t value = p.AnyNumber("value", fallback);
  if (value < INT_MIN || value > INT_MAX || !breaks(value, n)) {
    Refuse(p.kind() + ": " + p.Given("value") + ": the value must be a 32-bit number " + rule);
  }
  return static_cast<int>(value);
}

// A token that no number reader takes.
const std::string& Malformed() {
  static const std::string token(1, 'x');
  return token;
}

constexpr char kCtrlZ = 26;  // the end of the data for tambril, a stray character for solution

std::size_t RandomEdge(const Task& task, RandomSource& random) { return random.Below(task.edges.size()); }
int RandomVertex(const Task& task, RandomSource& random) { return random.Between(1, task.n); }

Task MarksAbove1(Parameters& p, RandomSource& random) {
  const int value = static_cast<int>(p.Number("value", 2, 2, 255, " (tambril loads marks up to 255)"));
  Start start = ValidStart(p, random);
  start.task.marks[RandomVertex(start.task, random)] = value;
  return std::move(start.task);
}

Task Rule60(Parameters& p, RandomSource& random) {
  Start start = ValidStart(p, random);
  const int value = BadValue(p, 0, [](std::int64_t v, int) { return v < 1 || v > 2000; }, start.n,
                             "outside 1 to 2000");
  start.task.replaced[0] = std::to_string(value);
  return std::move(start.task);
}

Task Rule62(Parameters& p, RandomSource& random) {
  const std::string how = p.Word("how", "end", {"end", "letter"});
  Start start = ValidStart(p, random);
  if (how == "end") {
    start.task.end_token = start.task.MarkToken(start.n);  // the file ends before the last mark
  } else {
    start.task.replaced[start.task.MarkToken(RandomVertex(start.task, random))] = Malformed();
  }
  return std::move(start.task);
}

Task Rule63(Parameters& p, RandomSource& random) {
  Start start = ValidStart(p, random);
  const int value = BadValue(p, 2, [](std::int64_t v, int) { return v != 0 && v != 1; }, start.n, "other than 0 and 1");
  start.task.marks[RandomVertex(start.task, random)] = value;
  return std::move(start.task);
}

Task Rule66(Parameters& p, RandomSource& random) {
  Start start = ValidStart(p, random);
  const int value = BadValue(p, 200001, [](std::int64_t v, int) { return v < 0 || v > 200000; }, start.n,
                             "outside 0 to 200000");
  start.task.replaced[start.task.CountToken()] = std::to_string(value);
  return std::move(start.task);
}

Task Rule70(Parameters& p, RandomSource& random) {
  const std::string how = p.Word("how", "edge", {"edge", "end"});
  Start start = ValidStart(p, random, 1);
  // The file ends before the last edge, or before its second end.
  start.task.end_token = start.task.EdgeToken(start.task.edges.size() - 1, how == "edge" ? 0 : 1);
  return std::move(start.task);
}

bool OutsideN(std::int64_t v, int n) { return v < 1 || v > n; }

Task Rule71(Parameters& p, RandomSource& random) {
  Start start = ValidStart(p, random, 1);
  const int value = BadValue(p, 0, OutsideN, start.n, "outside 1 to n");
  start.task.replaced[start.task.EdgeToken(RandomEdge(start.task, random), 0)] = std::to_string(value);
  return std::move(start.task);
}

Task Rule72(Parameters& p, RandomSource& random) {
  Start start = ValidStart(p, random, 1);
  const int value = BadValue(p, start.n + 1, OutsideN, start.n, "outside 1 to n");
  start.task.replaced[start.task.EdgeToken(RandomEdge(start.task, random), 1)] = std::to_string(value);
  return std::move(start.task);
}

Task Rule73(Parameters& p, RandomSource& random) {
  Start start = ValidStart(p, random, 1, 2);
  Edge& edge = start.task.edges[RandomEdge(start.task, random)];
  edge.second = edge.first;
  return std::move(start.task);
}

// The last edge becomes an earlier one written the other way round.
Task Rule74(Parameters& p, RandomSource& random) {
  Start start = ValidStart(p, random, 2, 3);
  std::vector<Edge>& edges = start.task.edges;
  const Edge earlier = edges[random.Below(edges.size() - 1)];
  edges.back() = {earlier.second, earlier.first};
  return std::move(start.task);
}

Task Rule88(Parameters& p, RandomSource& random) {
  const std::string how = p.Word("how", "edge", {"edge", "number", "ctrlz"});
  Start start = ValidStart(p, random);
  if (how == "edge") {
    start.task.extra_line = {RandomVertex(start.task, random), RandomVertex(start.task, random)};
  } else if (how == "number") {
    start.task.extra_line = {RandomVertex(start.task, random)};
  } else {
    start.task.trailer.assign(1, kCtrlZ);
  }
  return std::move(start.task);
}

Task Error106(Parameters& p, RandomSource& random) {
  const std::string where = p.Word("where", "mark", {"mark", "edge"});
  Start start = ValidStart(p, random, where == "edge" ? 1 : 0);
  if (where == "mark") {
    start.task.replaced[start.task.MarkToken(RandomVertex(start.task, random))] = Malformed();
  } else {
    start.task.replaced[start.task.EdgeToken(RandomEdge(start.task, random), 1)] = Malformed();
  }
  return std::move(start.task);
}

Task Error201Load(Parameters& p, RandomSource& random) {
  const std::string where = p.Word("where", "mark", {"mark", "edge"});
  Start start = ValidStart(p, random, where == "edge" ? 1 : 0);
  if (where == "mark") {
    start.task.marks[RandomVertex(start.task, random)] = 256;  // above what a byte holds
  } else {
    start.task.replaced[start.task.EdgeToken(RandomEdge(start.task, random), 0)] = "2001";  // beyond the matrix
  }
  return std::move(start.task);
}

// 258 marks of 255 make a total above 65535 at tambril's first count.
Task Error201Sum(Parameters& p, RandomSource& random) {
  Start start = ValidStart(p, random, 0, 258, 300, " (258 marks of 255 pass 65535)");
  std::vector<int> order = Range(1, start.n);
  random.Shuffle(order);
  for (int i = 0; i < 258; ++i) start.task.marks[order[static_cast<std::size_t>(i)]] = 255;
  return std::move(start.task);
}

}  // namespace

std::vector<FeatureKind> InvalidFeatureKinds() {
  return {
      {"marks_above_1", "n=10 m=15 value=2", "one mark of value (2 to 255)", MarksAbove1},
      {"rule_60", "n=10 m=15 value=0", "N written as value", Rule60},
      {"rule_62", "n=10 m=15 how=end", "the file ends before the last mark (how=letter: a mark written x)", Rule62},
      {"rule_63", "n=10 m=15 value=2", "one mark written as value", Rule63},
      {"rule_66", "n=10 m=15 value=200001", "M written as value", Rule66},
      {"rule_70", "n=10 m=15 how=edge", "the file ends before the last edge (how=end: before its second end)", Rule70},
      {"rule_71", "n=10 m=15 value=0", "an edge's first end written as value", Rule71},
      {"rule_72", "n=10 m=15 value=11", "an edge's second end written as value (default n + 1)", Rule72},
      {"rule_73", "n=10 m=15", "an edge from a vertex to itself", Rule73},
      {"rule_74", "n=10 m=15", "the last edge repeats an earlier one the other way round", Rule74},
      {"rule_88", "n=10 m=15 how=edge", "one more line after the last edge (how=number: one number; how=ctrlz: a Ctrl-Z byte)", Rule88},
      {"error_106", "n=10 m=15 where=mark", "a mark (where=edge: an edge's second end) written x", Error106},
      {"error_201_load", "n=10 m=15 where=mark", "a mark of 256 (where=edge: an edge end of 2001)", Error201Load},
      {"error_201_sum", "n=300 m=450", "258 marks of 255: tambril's total passes 65535", Error201Sum},
  };
}

}  // namespace gen
