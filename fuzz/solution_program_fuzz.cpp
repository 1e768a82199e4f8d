// Fuzzes the whole validating solver in-process against its reference
// (tests/solution/task_reference.h): a file the reference reader accepts must
// be answered with the step-by-step simulation's answer and CR LF, status 0
// and nothing on the standard channels; any other file must end abnormally
// with the one report line of the first rule the reference found broken, an
// empty (created) tambril.sol and nothing on standard output.
//
// The program is solution/main.cpp's main over Init, Inp, Solve and Out,
// built as shipped but for two link-time choices: its process ends jump back
// here (solution_process_end.cpp, run_end.h) and its task files and standard
// channels live in memory (solution_memory_files.h). Before each run its reset
// hook brings back the state of a fresh process.
//
// Where the file holds a valid task in the layout both programs read alike
// (only the structured mode knows), tambril's literal loop must not answer
// more, and must answer the same whenever the answer is larger than the count
// of initial marks.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "Solution.h"
#include "assertion_table.h"
#include "literal_reference.h"
#include "run_end.h"
#include "solution_memory_files.h"
#include "task_decoder.h"
#include "task_reference.h"

int solution_main();  // solution/main.cpp's main, renamed in this target

namespace {

void run_program() { solution_main(); }

[[noreturn]] void fail(const std::string& what, const std::string& file) {
  std::fprintf(stderr, "solution: %s\nfile (%zu bytes):\n%s\n", what.c_str(), file.size(), file.c_str());
  std::abort();
}

std::string report_line(int line) {
  for (const auto& row : solution::kAssertionTable) {
    if (row.line == line) {
      return std::string("Assertion failed: ") + row.expression + ", file " + solution::kSourceName + ", line " +
             std::to_string(line) + "\n";
    }
  }
  return "no rule at line " + std::to_string(line);
}

std::string describe(const run_end::Ending& ending) {
  std::string text = ending.abnormal ? "abnormal end" : "exit " + std::to_string(ending.status);
  text += ", stdout \"" + memory_files::standard_output() + "\", stderr \"" + memory_files::standard_error() + "\"";
  text += memory_files::output_truncated() ? ", tambril.sol \"" + memory_files::output() + "\"" : ", tambril.sol untouched";
  return text;
}

void check_agreement(const std::string& file, const solution_test::Verdict& verdict, int answer) {
  if (verdict.failed_line != 0) fail("a valid task by construction fails line " + std::to_string(verdict.failed_line), file);
  const literal::Outcome outcome = literal::run(file, 1u << 20, true);
  if (outcome.gave_up || outcome.error != 0) fail("tambril's literal loop does not answer a valid task", file);
  const int initial = static_cast<int>(std::count(verdict.graph.marks.begin(), verdict.graph.marks.end(), 1));
  const int simulated = static_cast<int>(outcome.answer);
  if (simulated > answer || (answer > initial && simulated != answer)) {
    fail("the programs disagree: tambril " + std::to_string(simulated) + ", solution " + std::to_string(answer), file);
  }
}

}  // namespace

// The program allocates nothing; only the harness and the references use the
// heap, thousands of times a second. A smaller quarantine, no fill of fresh
// blocks and no allocation stacks keep that cheap; the program's own checks
// are untouched. ASAN_OPTIONS still overrides these, for example to see
// allocation stacks when reproducing a finding.
extern "C" const char* __asan_default_options() {
  return "quarantine_size_mb=16:max_malloc_fill_size=0:malloc_context_size=0";
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const task_decoder::Decoded input = task_decoder::solution_task(data, size);
  memory_files::start_run(reinterpret_cast<const unsigned char*>(input.file.data()), input.file.size());
  ResetForNextRun();
  const run_end::Ending ending = run_end::run(run_program);
  memory_files::end_run();

  const solution_test::Verdict verdict = solution_test::ReferenceRead(input.file);
  std::string expected;
  int answer = -1;
  if (verdict.failed_line == 0) {
    answer = solution_test::SimulatedAnswer(verdict.graph);
    if (answer < 0) fail("the reference simulation did not settle", input.file);
    expected = "exit 0, stdout \"\", stderr \"\", tambril.sol \"" + std::to_string(answer) + "\r\n\"";
  } else {
    expected = "abnormal end, stdout \"\", stderr \"" + report_line(verdict.failed_line) + "\", tambril.sol \"\"";
  }
  const std::string seen = describe(ending);
  if (seen != expected) fail("gave\n  " + seen + "\nexpected\n  " + expected, input.file);
  // The literal loop costs N x N a step: only for the small tasks.
  if (input.same_task_for_both && verdict.graph.n <= 64) check_agreement(input.file, verdict, answer);
  return 0;
}
