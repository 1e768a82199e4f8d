// End-to-end test support: run a built program in a fresh temporary directory.
//
// The program runs with standard input on /dev/null, and its standard output
// and standard error captured. The directory is removed when the ScratchDir
// goes out of scope, even when an assertion failed.
//
// Windows programs (paths ending in ".exe") are started through the launcher
// that the tests were configured with (TEST_PROGRAM_LAUNCHER, for example
// wine), as `LAUNCHER PROGRAM ARGUMENTS...`; any other program is started
// directly. Either way the test sees the program's own output and exit status.
#pragma once

#include <sys/types.h>

#include <optional>
#include <string>
#include <vector>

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

// True when `program` is a Windows program, run through the launcher. Tests
// of what only the Linux build does (letter-case resolution of names, flock,
// the SIGABRT of an assertion) skip themselves for such a program.
bool is_windows_program(const std::string& program);

// Runs `program` (an absolute path) with `dir` as its working directory.
RunResult run_program(const std::string& program, const ScratchDir& dir,
                      const std::vector<std::string>& arguments = {});

// The usual case: a fresh directory holding `input_name` with `input`, one run;
// `output` is the bytes of `output_name` afterwards, or nothing when absent.
struct TaskRun {
  RunResult run;
  std::optional<std::string> output;
};
TaskRun run_task(const std::string& program, const std::string& input_name, const std::string& input,
                 const std::string& output_name);

// A program running beside the test, for as long as the object lives: its
// standard input is a pipe from the test and its standard output a pipe to
// the test; standard error is captured as by run_program. The program is
// expected to end when its standard input ends.
class BackgroundRun {
 public:
  BackgroundRun(const std::string& program, const ScratchDir& dir, const std::vector<std::string>& arguments);
  ~BackgroundRun();  // as finish(), when the test did not call it
  BackgroundRun(const BackgroundRun&) = delete;
  BackgroundRun& operator=(const BackgroundRun&) = delete;

  // The next line of its standard output, without the line end (a CR before
  // the LF is dropped too); what is left when the output ends first.
  std::string read_line();
  // Ends its standard input, waits for it to end and returns what it did;
  // standard_output holds what read_line() had not taken.
  RunResult finish();

 private:
  pid_t child_ = -1;
  int to_child_ = -1;
  int from_child_ = -1;
  std::string pending_;  // read from its standard output, not yet returned
  ScratchDir capture_;
  bool finished_ = false;
};

}  // namespace test_support
