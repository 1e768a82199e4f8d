// tambril-gen KIND [NAME=VALUE ...]: one task input file on standard output.
#include <cstdio>
#include <string>
#include <vector>

#include "help_text.h"
#include "kinds.h"
#include "layout.h"
#include "marks.h"
#include "output.h"
#include "parameters.h"
#include "refusal.h"

namespace {

constexpr int kWritten = 0;
constexpr int kWriteFailed = 1;
constexpr int kRefused = 2;

// Refuses what cannot make a file before anything is written; then writes
// it. A failed write is left in `out`.
void Generate(const std::string& kind_name, const std::vector<std::string>& arguments, gen::StandardOutput& out) {
  const gen::Kind* kind = gen::KindNamed(kind_name);
  if (kind == nullptr) gen::Refuse("unknown kind '" + kind_name + "' (tambril-gen --list shows the kinds)");
  gen::Parameters p(kind_name, arguments);
  const std::uint64_t seed = p.Seed();
  gen::Layout layout = kind->fixed;
  if (kind->layouts != gen::LayoutChoice::kFixed) {
    // A same-reading kind gets the shorter list of names, so layout=one_line is refused there.
    const bool same_only = kind->layouts == gen::LayoutChoice::kSameReading;
    layout = gen::LayoutNamed(p.Word("layout", "canonical", gen::LayoutNames(same_only)));
  }
  // One source serves the shape, then the marks, then MakeTask; reordering these steps can change
  // the file that a seed gives.
  gen::RandomSource random(seed);
  gen::Task task;
  if (kind->shape != nullptr) {
    gen::Shape shape = kind->shape(p, random);
    const std::vector<int> marks = gen::ChooseMarks(p, shape, random);
    // The word is asked for first, before random_order is tested: the other way round, && would
    // skip the call and RefuseUnasked would reject a given shuffle=.
    const bool shuffle = p.Word("shuffle", "yes", {"yes", "no"}) == "yes" && !shape.random_order;
    task = gen::MakeTask(shape.graph, marks, random, shuffle);
  } else {
    task = kind->build(p, random);
  }
  // This has to follow every question put to `p` and precede the writing, so that a refused call
  // leaves standard output empty.
  p.RefuseUnasked();
  // The result can be dropped because `out` remembers a failure and main's closing Write then
  // returns false.
  gen::WriteTask(task, layout, seed, [&out](std::string_view block) { return out.Write(block); });
}

}  // namespace

int main(int argc, char** argv) {
  gen::StandardOutput out;
  // With argc 0 both ends are argv, which gives an empty list instead of a range that starts past
  // its end.
  const std::vector<std::string> arguments(argv + (argc > 0 ? 1 : 0), argv + argc);
  std::string bytes;
  if (arguments.size() == 1 && arguments[0] == "--help") {
    bytes = gen::HelpText();
  } else if (arguments.size() == 1 && arguments[0] == "--list") {
    for (const gen::Kind& kind : gen::Kinds()) bytes += kind.name + "\n";
  } else if (arguments.size() == 1 && arguments[0] == "--features") {
    // The coverage features' ids alone: long_transient is no feature of check-tests.
    for (const gen::Kind& kind : gen::FeatureKinds()) {
      if (kind.name != "long_transient") bytes += kind.name + "\n";
    }
  } else {
    try {
      if (arguments.empty()) gen::Refuse("no kind (usage: tambril-gen KIND [NAME=VALUE ...]; see --help)");
      // A lone "-" is not taken for an option; it goes on to be looked up as a kind.
      if (arguments[0].size() > 1 && arguments[0][0] == '-') {
        gen::Refuse("unknown option " + arguments[0] + " (usage: tambril-gen KIND [NAME=VALUE ...]; see --help)");
      }
      Generate(arguments[0], std::vector<std::string>(arguments.begin() + 1, arguments.end()), out);
    } catch (const gen::Refusal& refusal) {
      std::fprintf(stderr, "tambril-gen: %s\n", refusal.reason.c_str());
      return kRefused;
    }
  }
  // After Generate `bytes` is empty, so this Write adds nothing and only reports an earlier
  // failure; Flush then catches errors in what the C library had buffered.
  if (!out.Write(bytes) || !out.Flush()) {
    std::fprintf(stderr, "tambril-gen: cannot write the output: %s\n", out.reason().c_str());
    return kWriteFailed;
  }
  return kWritten;
}
