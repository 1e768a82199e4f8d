// The task files: found without regard to letter case, the output created
// before any input is read, and a failure to write it reported.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "program_run.h"
#include "solution_run.h"

namespace solution_test {
namespace {

using test_support::RunResult;
using test_support::ScratchDir;

RunResult RunIn(const ScratchDir& dir) { return test_support::run_program(SOLUTION_PROGRAM, dir); }

bool ExitedWith(const RunResult& run, int status) { return run.exited && run.exit_status == status; }

TEST(SolutionFiles, OutputReplacesOlderContent) {
  ScratchDir dir;
  dir.write("tambril.dat", "2\n1 0\n1\n1 2\n");
  dir.write("tambril.sol", "an older and much longer answer\n");
  const RunResult run = RunIn(dir);
  EXPECT_TRUE(ExitedWith(run, 0)) << run.standard_error;
  EXPECT_EQ(dir.read("tambril.sol"), "1\r\n");
}

TEST(SolutionFiles, FailedCheckLeavesTheOutputEmpty) {
  ScratchDir dir;
  dir.write("tambril.dat", "2\n1 7\n0\n");
  dir.write("tambril.sol", "older content\n");
  const RunResult run = RunIn(dir);
  EXPECT_TRUE(EndedAbnormally(run)) << "exit status " << run.exit_status << ", signal " << run.signal;
  EXPECT_EQ(run.standard_error, ReportLine(63));
  EXPECT_EQ(dir.read("tambril.sol"), "");
}

TEST(SolutionFiles, MissingInputFailsTheVertexCount) {
  ScratchDir dir;
  const RunResult run = RunIn(dir);
  EXPECT_TRUE(EndedAbnormally(run)) << "exit status " << run.exit_status << ", signal " << run.signal;
  EXPECT_EQ(run.standard_error, ReportLine(60));
  EXPECT_EQ(dir.read("tambril.sol"), "");
}

TEST(SolutionFiles, UnreadableInputFailsTheVertexCount) {
  ScratchDir dir;
  std::filesystem::create_directory(dir.file("tambril.dat"));
  const RunResult run = RunIn(dir);
  EXPECT_TRUE(EndedAbnormally(run)) << "exit status " << run.exit_status << ", signal " << run.signal;
  EXPECT_EQ(run.standard_error, ReportLine(60));
}

TEST(SolutionFiles, NamesIgnoreLetterCase) {
  {
    // Only an upper-case input: read, and the output created in lower case.
    ScratchDir dir;
    dir.write("TAMBRIL.DAT", "3\n0 1 0\n2\n1 2\n2 3\n");
    EXPECT_TRUE(ExitedWith(RunIn(dir), 0));
    EXPECT_EQ(dir.read("tambril.sol"), "2\r\n");
  }
  {
    // An existing output in another spelling is the one written.
    ScratchDir dir;
    dir.write("Tambril.Dat", "1\n1\n0\n");
    dir.write("TAMBRIL.SOL", "old\n");
    EXPECT_TRUE(ExitedWith(RunIn(dir), 0));
    EXPECT_EQ(dir.read("TAMBRIL.SOL"), "1\r\n");
    EXPECT_FALSE(dir.exists("tambril.sol"));
  }
  {
    // The exact spelling wins over any other.
    ScratchDir dir;
    dir.write("TAMBRIL.DAT", "1\n0\n0\n");
    dir.write("tambril.dat", "1\n1\n0\n");
    EXPECT_TRUE(ExitedWith(RunIn(dir), 0));
    EXPECT_EQ(dir.read("tambril.sol"), "1\r\n");
  }
}

TEST(SolutionFiles, AmongSeveralSpellingsTheFirstInByteOrder) {
  if (test_support::is_windows_program(SOLUTION_PROGRAM)) {
    GTEST_SKIP() << "Linux only: a Windows file system holds one spelling of a name, so there is no choice to make";
  }
  // Upper case comes before lower.
  ScratchDir dir;
  dir.write("Tambril.dat", "1\n0\n0\n");
  dir.write("TAMBRIL.dat", "1\n1\n0\n");
  EXPECT_TRUE(ExitedWith(RunIn(dir), 0));
  EXPECT_EQ(dir.read("tambril.sol"), "1\r\n");
}

TEST(SolutionFiles, OutputThatCannotBeCreated) {
  ScratchDir dir;
  dir.write("tambril.dat", "1\n1\n0\n");
  std::filesystem::create_directory(dir.file("tambril.sol"));
  const RunResult run = RunIn(dir);
  EXPECT_TRUE(ExitedWith(run, 1));
  // The C run-time of Windows reports the host's refusal as "access denied".
  const char* reason = test_support::is_windows_program(SOLUTION_PROGRAM) ? "Permission denied" : "Is a directory";
  EXPECT_EQ(run.standard_error, ErrorLine(std::string("cannot write tambril.sol: ") + reason));
  EXPECT_EQ(run.standard_output, "");
}

TEST(SolutionFiles, OutputThatCannotBeWritten) {
  ScratchDir dir;
  dir.write("tambril.dat", "1\n1\n0\n");
  ASSERT_EQ(symlink("/dev/full", dir.file("tambril.sol").c_str()), 0);
  const RunResult run = RunIn(dir);
  EXPECT_TRUE(ExitedWith(run, 1));
  EXPECT_EQ(run.standard_error, ErrorLine("cannot write tambril.sol: No space left on device"));
  EXPECT_EQ(run.standard_output, "");
}

// A broken rule is reported as such, even when the answer could not be written either.
TEST(SolutionFiles, FailedCheckComesBeforeTheWriteFailure) {
  ScratchDir dir;
  dir.write("tambril.dat", "0\n");
  std::filesystem::create_directory(dir.file("tambril.sol"));
  const RunResult run = RunIn(dir);
  EXPECT_TRUE(EndedAbnormally(run)) << "exit status " << run.exit_status << ", signal " << run.signal;
  EXPECT_EQ(run.standard_error, ReportLine(60));
}

}  // namespace
}  // namespace solution_test
