// Fuzzes the whole simulating solver in-process against the literal step
// loop (tests/tambril/literal_reference.h), the same oracle as the seeded
// differential tests: the same answer in TAMBRIL.SOL, or the same run-time
// error number from the same call level (so the same number of report
// lines), with the exit status, the report's shape, nothing on standard error
// and no TAMBRIL.SOL after an error, as run_outcome.h describes.
//
// The program is tambril/main.cpp's main with its run-time layers and main
// module, built as shipped but for two link-time choices: the host module
// keeps the files in memory (host_file_memory.h) and its process end jumps
// back here (run_end.h). Before each run the program's reset hooks bring its
// tables and the run-time state back to those of a fresh process.
//
// Where the file holds a valid task in the layout both programs read alike
// (only the structured mode knows), the validating solver's reference must
// accept it, tambril's answer must not exceed it, and must equal it whenever
// it is larger than the count of initial marks.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "host_file_memory.h"
#include "literal_reference.h"
#include "run_end.h"
#include "run_outcome.h"
#include "runtime_error.h"
#include "tambril.h"
#include "task_decoder.h"
#include "task_reference.h"

int tambril_main();  // tambril/main.cpp's main, renamed in this target

namespace {

void run_program() { tambril_main(); }

[[noreturn]] void fail(const std::string& what, const std::string& file) {
  std::fprintf(stderr, "tambril: %s\nfile (%zu bytes):\n%s\n", what.c_str(), file.size(), file.c_str());
  std::abort();
}

std::string expected_from(const literal::Outcome& outcome) {
  if (outcome.error == 0) return run_outcome::answer(outcome.answer);
  return outcome.in_sum ? run_outcome::error_in_sum(outcome.error) : run_outcome::error_in_main(outcome.error);
}

void check_agreement(const std::string& file, const literal::Outcome& outcome) {
  const solution_test::Verdict verdict = solution_test::ReferenceRead(file);
  if (verdict.failed_line != 0) fail("a valid task by construction fails line " + std::to_string(verdict.failed_line), file);
  if (outcome.error != 0) fail("tambril stops on a valid task", file);
  const int answer = solution_test::SimulatedAnswer(verdict.graph);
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
  const task_decoder::Decoded input = task_decoder::tambril_task(data, size);
  memory_host::set_file(reinterpret_cast<const unsigned char*>(input.file.data()), input.file.size());
  TAMBRIL_RESET();
  RESET_RUNTIME_STATE();
  const run_end::Ending ending = run_end::run(run_program);

  test_support::TaskRun task;
  task.run.standard_output = memory_host::standard_output();
  task.run.standard_error = memory_host::standard_error();
  task.run.exited = !ending.abnormal;
  task.run.exit_status = ending.status;
  if (memory_host::written_file_exists()) task.output = memory_host::written_file();
  const std::string seen = run_outcome::describe(task);

  const literal::Outcome reference = literal::run(input.file, 1u << 20, true);
  if (reference.gave_up) fail("the literal loop gave up", input.file);
  const std::string expected = expected_from(reference);
  if (seen != expected) fail("gave \"" + seen + "\", the literal loop \"" + expected + "\"", input.file);
  if (input.same_task_for_both) check_agreement(input.file, reference);
  return 0;
}
