#include "explanation.h"

#include <algorithm>
#include <utility>

namespace explain {
namespace {

std::pair<unsigned, unsigned> Unordered(unsigned x, unsigned y) { return x < y ? std::pair{x, y} : std::pair{y, x}; }

bool SameReading(const TaskGraph& graph, const LenientLoad& load) {
  if (load.as_solution_read) return true;
  if (load.n != static_cast<unsigned>(graph.n)) return false;
  if (!std::equal(graph.marks.begin() + 1, graph.marks.end(), load.marks.begin() + 1, load.marks.end())) return false;
  if (graph.edges.size() == load.edges.size() &&
      std::equal(graph.edges.begin(), graph.edges.end(), load.edges.begin(), [](const auto& a, const auto& b) {
        return static_cast<unsigned>(a.first) == b.first && static_cast<unsigned>(a.second) == b.second;
      })) {
    return true;
  }
  // The same matrix entries, however they were written.
  std::vector<std::pair<unsigned, unsigned>> solution_pairs;
  std::vector<std::pair<unsigned, unsigned>> tambril_pairs;
  for (const auto& [x, y] : graph.edges) solution_pairs.push_back(Unordered(static_cast<unsigned>(x), static_cast<unsigned>(y)));
  for (const auto& [x, y] : load.edges) tambril_pairs.push_back(Unordered(x, y));
  for (auto* pairs : {&solution_pairs, &tambril_pairs}) {
    std::sort(pairs->begin(), pairs->end());
    pairs->erase(std::unique(pairs->begin(), pairs->end()), pairs->end());
  }
  return solution_pairs == tambril_pairs;
}

// What tambril loads from a file that solution accepts and that it reads the same.
LenientLoad LoadOfTask(const TaskGraph& graph) {
  LenientLoad load;
  load.n = static_cast<unsigned>(graph.n);
  load.marks = graph.marks;
  load.as_solution_read = true;
  return load;
}

}  // namespace

const char* SourceName(Source source) {
  switch (source) {
    case Source::kInitial:
      return "initial";
    case Source::kEven:
      return "even";
    case Source::kOdd:
      return "odd";
  }
  return "";
}

Explanation Explain(const std::string& file, std::string_view text) {
  Explanation explanation;
  explanation.file = file;
  // Repeated pairs are looked for afterwards: in the lists, which an
  // accepted file needs anyway, or among the edges read before the rule a
  // rejected file breaks. A file with one is read again with the check in
  // place, so that the first broken rule is the one reported.
  explanation.solution = ReadStrictly(text, RepeatedPairs::kNotChecked);
  Adjacency lists;
  if (explanation.solution.accepted) {
    lists = BuildAdjacency(explanation.solution.graph.n, explanation.solution.graph.edges);
  }
  if (explanation.solution.accepted ? RepeatsAPair(lists) : HasRepeatedPair(explanation.solution.graph)) {
    explanation.solution = ReadStrictly(text);
    if (explanation.solution.accepted) lists = BuildAdjacency(explanation.solution.graph.n, explanation.solution.graph.edges);
  }
  if (explanation.solution.accepted) {
    const TaskGraph& graph = explanation.solution.graph;
    explanation.components = SummariseComponents(lists, graph.marks, ComponentSizes(graph.n, graph.edges));
    explanation.steps = AnalyseSteps(lists, graph.marks);
  }
  explanation.tambril_load =
      explanation.solution.same_for_tambril ? LoadOfTask(explanation.solution.graph) : LoadLeniently(text);
  const LenientLoad& load = explanation.tambril_load;
  if (load.error != 0) return explanation;
  // Where tambril read the graph solution read, its sets are the same.
  explanation.same_reading = explanation.solution.accepted && SameReading(explanation.solution.graph, load);
  explanation.tambril = RunTambrilLoop(load, explanation.same_reading ? explanation.steps : LightSets(load));
  if (!explanation.both_answer()) return explanation;

  const ComponentSummary& summary = explanation.components;
  const std::pair<Source, int> candidates[] = {
      {Source::kInitial, summary.marked}, {Source::kEven, summary.even}, {Source::kOdd, summary.odd}};
  for (const auto& [source, count] : candidates) {
    if (count == summary.answer) explanation.tied.push_back(source);
  }
  explanation.winner = explanation.tied.front();
  explanation.known_difference = explanation.same_reading &&
                                 explanation.tambril.answer < static_cast<std::uint32_t>(summary.answer) &&
                                 explanation.tied == std::vector<Source>{Source::kInitial};
  return explanation;
}

}  // namespace explain
