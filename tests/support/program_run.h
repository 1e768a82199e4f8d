// End-to-end test support: run a built program in a fresh temporary directory.
//
// The program runs with no arguments, standard input on /dev/null, and its
// standard output and standard error captured. The directory is removed when
// the ScratchDir goes out of scope, even when an assertion failed.
#pragma once

#include <optional>
#include <string>

namespace test_support {

class ScratchDir {
 public:
  ScratchDir();
  ~ScratchDir();
  ScratchDir(const ScratchDir&) = delete;
  ScratchDir& operator=(const ScratchDir&) = delete;

  const std::string& path() const { return path_; }
  std::string file(const std::string& name) const { return path_ + "/" + name; }

  void write(const std::string& name, const std::string& bytes) const;
  // The file's bytes, or nothing when it does not exist.
  std::optional<std::string> read(const std::string& name) const;
  bool exists(const std::string& name) const;

 private:
  std::string path_;
};

struct RunResult {
  std::string standard_output;
  std::string standard_error;
  bool exited = false;   // ended by exit(); exit_status holds the status
  int exit_status = -1;
  int signal = 0;        // the terminating signal when !exited
};

// Runs `program` (an absolute path) with `dir` as its working directory.
RunResult run_program(const std::string& program, const ScratchDir& dir);

// The usual case: a fresh directory holding `input_name` with `input`, one run;
// `output` is the bytes of `output_name` afterwards, or nothing when absent.
struct TaskRun {
  RunResult run;
  std::optional<std::string> output;
};
TaskRun run_task(const std::string& program, const std::string& input_name, const std::string& input,
                 const std::string& output_name);

}  // namespace test_support
