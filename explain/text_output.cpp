/*
 * Builds the report as one string from an Explanation: the file name, a verdict line for each
 * program and, when both_answer() holds, the graph and step sections. The functions named after
 * lines return text that ends in a newline, while Plural, LoopWords and CountsWords return
 * fragments for them to embed. No state is kept between calls.
 */
#include "text_output.h"

#include <algorithm>
#include <vector>

#include "concat.h"

namespace explain {
namespace {

// Components shown one by one; the rest are summed up.
constexpr std::size_t kComponentsShown = 5;
// Counts shown in full up to this many; longer runs keep their head and tail.
constexpr std::size_t kCountsShown = 24;
// Must not exceed kCountsShown: CountsWords subtracts it to get the length of the head, and the
// unsigned result would wrap.
constexpr std::size_t kCountsTail = 6;

// Only a count of 1 takes the singular, so 0 reads as "0 vertices".
std::string Plural(long long count, std::string_view one, std::string_view many) {
  return Cat(count, " ", count == 1 ? one : many);
}

// The answer comes from the component summary and is read only for an accepted file. A rejected
// one gets two line numbers: that of the broken rule and that of the input.
std::string SolutionLine(const Explanation& e) {
  const StrictVerdict& verdict = e.solution;
  if (verdict.accepted) return Cat("solution: answers ", e.components.answer, "\n");
  return Cat("solution: rejects the file at line ", verdict.rule_line, " ", verdict.expression, ", input line ",
             verdict.input_line, ": ", verdict.detail, "\n");
}

std::string LoopWords(const TambrilLoop& loop) {
  switch (loop.end) {
    case LoopEnd::kNoMarksAfterStep1:
      return "its loop ends after step 1: nothing is marked then";
    case LoopEnd::kFixedAfterStep3:
      return "its loop ends after step 4: the state after step 3 stays";
    case LoopEnd::kPeriod2:
      return "its loop ends after step 5: the state after step 3 returns with period 2";
    case LoopEnd::kAfterWWraps:
      return Cat("its loop runs on until W wraps: ", loop.steps, " literal steps (the state after step 3 never returns)");
    // TambrilLine words this ending itself before it would call here, so the empty string does not
    // reach the report.
    case LoopEnd::kTotalAbove65535:
      break;
  }
  return "";
}

// The outcomes are tested in order: a load error, an overflow in SUM, then an answer. The loop's
// fields are looked at only once the load is known to have no error.
std::string TambrilLine(const Explanation& e) {
  const LenientLoad& load = e.tambril_load;
  if (load.error != 0) {
    return Cat("tambril: runtime error ", load.error, load.error == kMalformedNumber ? " (malformed number)" : " (out of range)",
               " at input line ", load.input_line, ": ", load.detail, "\n");
  }
  const TambrilLoop& loop = e.tambril;
  if (loop.end == LoopEnd::kTotalAbove65535) {
    return Cat("tambril: runtime error 201 (out of range) in SUM at step ", loop.overflow_step, ": the total of marks is ",
               loop.overflow_total, ", above 65535\n");
  }
  std::string line = Cat("tambril: answers ", loop.answer, "; ", LoopWords(loop));
  // Two heavy vertices holding 3 and 4 add "; 2 vertices hold 2..255, adding 7 to every total".
  if (loop.heavy_vertices > 0) {
    line += Cat("; ", Plural(loop.heavy_vertices, "vertex holds", "vertices hold"), " 2..255, adding ", loop.heavy_total,
                " to every total");
  }
  return line + "\n";
}

// Both colour classes are printed even when an odd cycle prevents a two-colouring.
std::string ComponentLine(const Component& component) {
  std::string line = Cat("  component of vertex ", component.smallest, ": ", Plural(component.size, "vertex", "vertices"), ", ",
                         component.two_coloured ? "two-coloured" : "not two-coloured (odd cycle)");
  for (int c = 0; c < 2; ++c) {
    line += Cat("; colour ", c, ": ", component.classes[c].size, ", ", component.classes[c].marked, " marked");
  }
  return line + "\n";
}

std::string GraphLines(const Explanation& e) {
  const TaskGraph& graph = e.solution.graph;
  const ComponentSummary& summary = e.components;
  // Pointers into the summary, so the sort below reorders only this list and leaves the
  // explanation as it was.
  std::vector<const Component*> shown;
  for (const Component& component : summary.components) {
    // Single vertices are left out here; the heading line reports them through the isolated
    // counts.
    if (component.size > 1) shown.push_back(&component);
  }
  const std::size_t connected = shown.size();
  std::string lines = Cat("graph: ", Plural(graph.n, "vertex", "vertices"), ", ",
                          Plural(static_cast<long long>(graph.edges.size()), "edge", "edges"), ", ", summary.marked, " marked; ",
                          Plural(static_cast<long long>(connected), "component", "components"), " with edges, ",
                          Plural(summary.isolated, "isolated vertex", "isolated vertices"), " (", summary.isolated_marked,
                          " marked)\n");
  // Up to five components keep the summary's order. From six on they are sorted by falling size,
  // equal sizes staying in that order.
  if (connected > kComponentsShown) {
    // The largest few, then the rest summed up.
    std::stable_sort(shown.begin(), shown.end(), [](const Component* a, const Component* b) { return a->size > b->size; });
  }
  for (std::size_t i = 0; i < std::min(connected, kComponentsShown); ++i) lines += ComponentLine(*shown[i]);
  if (connected > kComponentsShown) {
    std::size_t two_coloured = 0;
    for (std::size_t i = kComponentsShown; i < connected; ++i) two_coloured += shown[i]->two_coloured;
    // After the sort the two ends of the remainder are its extremes. Sizes 9 7 6 5 4 3 2 leave 3
    // and 2 over, which reads "and 2 more components of 2 to 3 vertices".
    const int smallest = shown.back()->size;
    const int largest = shown[kComponentsShown]->size;
    lines += Cat("  and ", Plural(static_cast<long long>(connected - kComponentsShown), "more component", "more components"), " of ",
                 smallest == largest ? "" : Cat(smallest, " to "), largest, " vertices, ", two_coloured, " of them two-coloured\n");
  }
  return lines;
}

// Gives each count a leading space, so the result can follow a colon directly. With 30 counts the
// head is 24 - 6 = 18: steps 0 to 17 are printed, then "... (steps 18 to 23)", then steps 24 to
// 29. With 25 counts only step 18 is left out.
std::string CountsWords(const std::vector<std::uint32_t>& counts) {
  std::string words;
  const auto add = [&](std::size_t from, std::size_t to) {
    for (std::size_t t = from; t < to; ++t) words += Cat(" ", counts[t]);
  };
  if (counts.size() <= kCountsShown) {
    add(0, counts.size());
  } else {
    const std::size_t head = kCountsShown - kCountsTail;
    add(0, head);
    words += Cat(" ... (steps ", head, " to ", counts.size() - kCountsTail - 1, ")");
    add(counts.size() - kCountsTail, counts.size());
  }
  return words;
}

std::string StepLines(const Explanation& e) {
  const StepAnalysis& steps = e.steps;
  const ComponentSummary& summary = e.components;
  const int last = steps.first_repeat();
  std::string lines = Cat("steps: marked after steps 0 to ", last, ":", CountsWords(steps.counts), " (step ", last,
                          " repeats step ", steps.repeats_from, ")\n");
  lines += Cat("  even steps settle at step ", steps.even_settles_at, " on ", summary.even, ", odd steps at step ",
               steps.odd_settles_at, " on ", summary.odd, "; period ", steps.period, "\n");
  // Indexed by the numeric values of e.winner and the entries of e.tied, so the order here has to
  // match those values.
  const std::string_view kSourceWords[] = {"the initial count", "the even steps' count", "the odd steps' count"};
  lines += Cat("answer: ", summary.answer, " is ", kSourceWords[static_cast<int>(e.winner)]);
  // Entry 0 of tied is not printed, which relies on it being the winner already named. Three
  // entries in index order give "(so is the even steps' count and the odd steps' count)".
  if (e.tied.size() > 1) {
    lines += " (so is";
    for (std::size_t i = 1; i < e.tied.size(); ++i) lines += Cat(i > 1 ? " and " : " ", kSourceWords[static_cast<int>(e.tied[i])]);
    lines += ")";
  }
  lines += Cat("; initial ", summary.marked, ", even ", summary.even, ", odd ", summary.odd, "\n");
  const std::uint32_t tambril = e.tambril.answer;
  // Tested before the plain comparison, which would give differing answers the more general
  // wording.
  if (e.known_difference) {
    lines += Cat("  tambril answers ", tambril, ": it does not count step 0, and only step 0 reaches ", summary.answer, "\n");
  } else if (tambril != static_cast<std::uint32_t>(summary.answer)) {
    lines += Cat("  tambril answers ", tambril, ", not ", summary.answer, ": it reads the file differently\n");
  } else if (!e.same_reading) {
    // Reached only when the answers are equal.
    lines += "  tambril reads the file differently but answers the same\n";
  } else {
    lines += Cat("  both answer ", summary.answer, "\n");
  }
  return lines;
}

}  // namespace

std::string ToText(const Explanation& e) {
  std::string text = Cat(e.file, "\n", SolutionLine(e), TambrilLine(e));
  // StepLines compares the two programs' answers, so this part is left out unless both_answer()
  // holds.
  if (e.both_answer()) text += GraphLines(e) + StepLines(e);
  return text;
}

}  // namespace explain
