// tambril end to end: one small TAMBRIL.DAT per case, the outcome of the run.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <optional>
#include <string>
#include <vector>

#include "immutable_file.h"
#include "program_run.h"
#include "run_outcome.h"

namespace {

using run_outcome::answer;
using run_outcome::describe;
using run_outcome::error_in_main;
using run_outcome::error_in_sum;
using test_support::BackgroundRun;
using test_support::ImmutableFile;
using test_support::is_windows_program;
using test_support::run_program;
using test_support::run_task;
using test_support::ScratchDir;

struct Case {
  const char* what;
  std::string input;
  std::string expected;
};

std::string marks_of(int count, const char* mark) {
  std::string text;
  for (int i = 0; i < count; ++i) text += std::string(i > 0 ? " " : "") + mark;
  return text;
}

// A path 1-2-...-length with only vertex 1 marked.
std::string path_marked_at_one(int length) {
  std::string text = std::to_string(length) + "\n1";
  for (int i = 1; i < length; ++i) text += " 0";
  text += '\n';
  text += std::to_string(length - 1);
  text += '\n';
  for (int i = 1; i < length; ++i) text += std::to_string(i) + " " + std::to_string(i + 1) + "\n";
  return text;
}

// The path 1-...-7 marked at 1, then 257 vertices without edges whose marks
// add up to `fixed`.
std::string heavy_path(int fixed) {
  std::string text = "264\n1 0 0 0 0 0 0 " + marks_of(256, "255") + " " + std::to_string(fixed - 256 * 255) + "\n6\n";
  for (int i = 1; i < 7; ++i) text += std::to_string(i) + " " + std::to_string(i + 1) + "\n";
  return text;
}

void check_cases(const std::vector<Case>& cases) {
  for (const Case& c : cases) {
    const auto task = run_task(TAMBRIL_PROGRAM, "TAMBRIL.DAT", c.input, "TAMBRIL.SOL");
    EXPECT_EQ(describe(task), c.expected) << c.what << "\ninput:\n" << c.input;
  }
}

TEST(TambrilRun, StepsAndCounts) {
  check_cases({
      {"no vertices", "0\n0\n", answer(0)},
      {"the smallest valid file: the count before step 1 is never taken", "1\n1\n0\n", answer(0)},
      {"edge 1-2 alternates", "2\n1 0\n1\n1 2\n", answer(1)},
      {"triangle fills up", "3\n1 0 0\n3\n1 2\n2 3\n3 1\n", answer(3)},
      {"star with marked leaves", "4\n0 1 1 1\n3\n1 2\n1 3\n1 4\n", answer(3)},
      {"path of 6 still spreading after step 5", path_marked_at_one(6), answer(3)},
      // Ending at step 5 would give 3: the count of 5 comes at step 8.
      {"path of 10 spreads past step 5", path_marked_at_one(10), answer(5)},
      {"path of 2000 spreads for 2000 steps", path_marked_at_one(2000), answer(1000)},
      {"mark 2 never changes and never spreads", "2\n2 0\n1\n1 2\n", answer(2)},
      {"mark 2 beside marks that spread", "4\n1 2 0 0\n3\n1 2\n2 3\n3 4\n", answer(2)},
      {"only marks above 1, no step-1 end", "2\n3 0\n0\n", answer(3)},
      {"counts up to 65535", "257\n" + marks_of(257, "255") + "\n0\n", answer(65535)},
      {"a marked vertex without edges counts only before step 1", "3\n1 1 0\n1\n2 3\n", answer(1)},
      {"loops are no edges", "2\n1 0\n2\n1 1\n2 2\n", answer(0)},
      {"a loop beside an edge", "2\n1 0\n2\n1 1\n1 2\n", answer(1)},
      {"repeated edges", "2\n1 0\n3\n1 2\n2 1\n1 2\n", answer(1)},
      {"edges to vertices above N have no effect", "2\n1 0\n2\n1 2000\n2 1999\n", answer(0)},
  });
}

TEST(TambrilRun, LineLayout) {
  check_cases({
      {"marks spread over lines", "3\n1\n0\n0\n3\n1 2\n2 3\n3 1\n", answer(3)},
      {"junk after N, M and an edge is skipped", "3 7 x\n1 0 0\n3 9 9\n1 2 9\n2 3 junk\n3 1\n", answer(3)},
      {"an edge over two lines", "3\n1 0 0\n2\n1\n2 7\n2 3\n", answer(2)},
      {"CR LF and CR line ends", "3\r\n1 0 0\r\n3\r1 2\r\n2 3\r3 1\r\n", answer(3)},
      // The rest of N's line is skipped: the marks and M read as 0 at the end.
      {"everything on one line", "2 1 1 1 1 2\n", answer(0)},
      // The extra mark is taken as M; the line meant for M starts the edges.
      {"one mark too many", "2\n1 0 1\n1\n1 2\n", answer(0)},
      {"the file ends after the marks", "2\n1 1", answer(0)},
      {"M negative: no edges are read", "2\n1 0\n-5\n1 2\n", answer(0)},
      {"number forms", "+2\n$1 %0\n0x1\n&1 02\n", answer(1)},
      {"code 26 ends the data", "2\n1 0\x1a\n1\n1 2\n", answer(0)},
  });
}

TEST(TambrilRun, LoadingErrors) {
  check_cases({
      {"N above 2000: the 2001st mark", "2001\n" + marks_of(2001, "0") + "\n0\n", error_in_main(201)},
      {"N above 2000 with the marks missing", "2001\n", error_in_main(201)},
      {"N above 2000: a malformed 2001st mark is found first", "2001\n" + marks_of(2000, "0") + " x\n",
       error_in_main(106)},
      {"N above 65535", "65536\n", error_in_main(201)},
      {"N beyond the reader's range", "4294967296\n", error_in_main(106)},
      {"N as large as the reader goes", "4294967295\n", error_in_main(201)},
      {"a malformed N", "3x\n", error_in_main(106)},
      {"a negative N", "-3\n", error_in_main(106)},
      {"a mark above 255", "2\n1 256\n0\n", error_in_main(201)},
      {"a malformed mark", "2\n1 a\n0\n", error_in_main(106)},
      {"M beyond the signed range", "2\n1 0\n2147483648\n", error_in_main(106)},
      {"an edge end of 0", "2\n1 0\n1\n0 1\n", error_in_main(201)},
      {"an edge end above 2000", "2\n1 0\n1\n1 2001\n", error_in_main(201)},
      {"an edge end above 65535", "2\n1 0\n1\n65536 1\n", error_in_main(201)},
      {"an edge missing at the end of the file", "3\n1 0 0\n2\n1 2\n", error_in_main(201)},
      {"two edges on one line: the second is skipped, so one is missing", "3\n1 0 0\n2\n1 2 2 3\n",
       error_in_main(201)},
      {"a malformed edge end after good ones", "3\n1 0 0\n2\n1 2\n2 +\n", error_in_main(106)},
  });
}

TEST(TambrilRun, CountAboveRangeStopsInsideSum) {
  check_cases({
      {"258 marks of 255", "258\n" + marks_of(258, "255") + "\n0\n", error_in_sum(201)},
      // 65534 fixed, and two marks of 1 that stay out together from step 1 on.
      {"marks that spread push the count over", "259\n1 1 254 " + marks_of(256, "255") + "\n1\n1 2\n",
       error_in_sum(201)},
      // The same count before step 1 only: the loop never sees it.
      {"an overflow before step 1 is never counted", "259\n1 1 254 " + marks_of(256, "255") + "\n0\n",
       answer(65534)},
      // A path of 7 marked at one end has 3 marks out up to step 5, and 4 at
      // the even steps from step 6 on: the overflow comes while the marks
      // are still spreading, and never in the state the loop ends on.
      {"an overflow after step 5", heavy_path(65532), error_in_sum(201)},
      {"a count of 65535 after step 5", heavy_path(65531), answer(65535)},
  });
}

TEST(TambrilFiles, MissingInput) {
  ScratchDir dir;
  const auto run = run_program(TAMBRIL_PROGRAM, dir);
  EXPECT_EQ(describe({run, dir.read("TAMBRIL.SOL")}), error_in_main(2));
}

TEST(TambrilFiles, InputIsADirectory) {
  ScratchDir dir;
  ASSERT_EQ(mkdir(dir.file("TAMBRIL.DAT").c_str(), 0755), 0);
  const auto run = run_program(TAMBRIL_PROGRAM, dir);
  EXPECT_EQ(describe({run, dir.read("TAMBRIL.SOL")}), error_in_main(5));
}

TEST(TambrilFiles, NamesIgnoreLetterCase) {
  ScratchDir dir;
  dir.write("tambril.dat", "3\n1 0 0\n3\n1 2\n2 3\n3 1\n");
  dir.write("Tambril.Sol", "an older and longer answer");
  const auto run = run_program(TAMBRIL_PROGRAM, dir);
  EXPECT_EQ(run.exit_status, 0);
  EXPECT_EQ(dir.read("Tambril.Sol"), "3");
  EXPECT_FALSE(dir.exists("TAMBRIL.SOL"));
}

TEST(TambrilFiles, LongerOldAnswerIsReplaced) {
  ScratchDir dir;
  dir.write("TAMBRIL.DAT", "2\n1 0\n1\n1 2\n");
  dir.write("TAMBRIL.SOL", "123456789\r\n");
  const auto run = run_program(TAMBRIL_PROGRAM, dir);
  EXPECT_EQ(describe({run, dir.read("TAMBRIL.SOL")}), answer(1));
}

TEST(TambrilFiles, ReadOnlyAnswerFileIsRefusedAndKept) {
  ScratchDir dir;
  dir.write("TAMBRIL.DAT", "2\n1 0\n1\n1 2\n");
  dir.write("TAMBRIL.SOL", "old");
  ASSERT_EQ(chmod(dir.file("TAMBRIL.SOL").c_str(), 0444), 0);
  std::optional<ImmutableFile> immutable;
  if (is_windows_program(TAMBRIL_PROGRAM)) {
    // Under wine a missing write permission does not stop root: the file
    // must be one that the host itself refuses to write.
    immutable.emplace(dir.file("TAMBRIL.SOL"));
    if (!immutable->refusal().empty()) GTEST_SKIP() << "no read-only file for wine as root: " << immutable->refusal();
  }
  const auto run = run_program(TAMBRIL_PROGRAM, dir);
  EXPECT_EQ(describe({run, std::nullopt}), error_in_main(5));
  EXPECT_EQ(dir.read("TAMBRIL.SOL"), "old");
}

// A file that another process holds (with no sharing on Windows, locked
// elsewhere) cannot be opened, neither to read it nor to write it, and an
// older answer stays as it was. On Windows tambril asks for its files to
// itself, so even a holder that shares the file keeps it out.
TEST(TambrilFiles, FileHeldByAnotherProcessIsRefused) {
  std::vector<std::vector<std::string>> holders = {
      {"TAMBRIL.DAT", "read"}, {"TAMBRIL.SOL", "read"}, {"TAMBRIL.SOL", "write"}};
  if (is_windows_program(TAMBRIL_PROGRAM)) {
    holders.push_back({"TAMBRIL.DAT", "read", "shared"});
    holders.push_back({"TAMBRIL.SOL", "write", "shared"});
  }
  for (const std::vector<std::string>& arguments : holders) {
    std::string command = "file_holder";
    for (const std::string& argument : arguments) command += " " + argument;
    SCOPED_TRACE(command);
    ScratchDir dir;
    dir.write("TAMBRIL.DAT", "2\n1 0\n1\n1 2\n");
    dir.write("TAMBRIL.SOL", "old");
    BackgroundRun holder(FILE_HOLDER_PROGRAM, dir, arguments);
    ASSERT_EQ(holder.read_line(), "held") << holder.finish().standard_error;
    const auto run = run_program(TAMBRIL_PROGRAM, dir);
    EXPECT_EQ(describe({run, std::nullopt}), error_in_main(5));
    EXPECT_EQ(dir.read("TAMBRIL.SOL"), "old");
    const auto held = holder.finish();
    EXPECT_TRUE(held.exited && held.exit_status == 0) << held.standard_error;
  }
}

// A host error that has no I/O result of its own: on Windows its system error
// code is the run-time error number, in full in the report even above 255,
// and modulo 256 as the exit status.
TEST(TambrilFiles, HostErrorNumbers) {
  const bool windows = is_windows_program(TAMBRIL_PROGRAM);
  const struct {
    const char* what;
    const char* link_target;  // of TAMBRIL.DAT
    unsigned linux_number;
    unsigned windows_number;
  } cases[] = {
      {"a symbolic link to itself", "TAMBRIL.DAT", 3, 1921},  // ELOOP; ERROR_CANT_RESOLVE_FILENAME
      {"a path through a plain file", "plain/TAMBRIL.DAT", 3, 267},  // ENOTDIR; ERROR_DIRECTORY
  };
  for (const auto& c : cases) {
    ScratchDir dir;
    dir.write("plain", "x");
    ASSERT_EQ(symlink(c.link_target, dir.file("TAMBRIL.DAT").c_str()), 0);
    const auto run = run_program(TAMBRIL_PROGRAM, dir);
    EXPECT_EQ(describe({run, dir.read("TAMBRIL.SOL")}), error_in_main(windows ? c.windows_number : c.linux_number))
        << c.what;
  }
}

TEST(TambrilFiles, AnswerFileIsADirectory) {
  ScratchDir dir;
  dir.write("TAMBRIL.DAT", "2\n1 0\n1\n1 2\n");
  ASSERT_EQ(mkdir(dir.file("TAMBRIL.SOL").c_str(), 0755), 0);
  const auto run = run_program(TAMBRIL_PROGRAM, dir);
  EXPECT_EQ(describe({run, std::nullopt}), error_in_main(5));
}

// A stop during loading or the loop never touches an older answer.
TEST(TambrilFiles, ErrorLeavesOldAnswerAsItWas) {
  for (const std::string& input : {std::string("2\n1 0\n1\n1 2001\n"), "258\n" + marks_of(258, "255") + "\n0\n"}) {
    ScratchDir dir;
    dir.write("TAMBRIL.DAT", input);
    dir.write("TAMBRIL.SOL", "old answer");
    const auto run = run_program(TAMBRIL_PROGRAM, dir);
    EXPECT_EQ(run.exit_status, 201) << input;
    EXPECT_EQ(dir.read("TAMBRIL.SOL"), "old answer") << input;
  }
}

}  // namespace

namespace {

// The location lines of a report, or the report itself when it has none.
std::string report_of(const std::string& input) {
  const auto task = run_task(TAMBRIL_PROGRAM, "TAMBRIL.DAT", input, "TAMBRIL.SOL");
  EXPECT_TRUE(run_outcome::parse_report(task.run.standard_output)) << task.run.standard_output;
  return task.run.standard_output;
}

std::string first_line(const std::string& report) { return report.substr(0, report.find('\r')); }

}  // namespace

// The same failure reports the same locations on every run, and each failing
// check of the main program reports a location of its own.
TEST(TambrilReport, LocationsAreStableAndBelongToTheirCheck) {
  const std::vector<std::string> failing = {
      "x\n",                   // 106 at the first read
      "2\n1 x\n",              // 106 at a mark
      "3000\n",                // 201: a mark beyond the matrix
      "2\n300 0\n",            // 201: a mark above 255
      "2\n1 0\n1\n1 5000\n",   // 201: an edge end above the matrix
      "2\n1 0\n1\n0 1\n",      // 201: an edge end of 0
  };
  std::vector<std::string> first_lines;
  for (const std::string& input : failing) {
    const std::string report = report_of(input);
    EXPECT_EQ(report_of(input), report) << "a second run reported differently:\n" << input;
    first_lines.push_back(first_line(report));
  }
  for (std::size_t i = 0; i < first_lines.size(); ++i) {
    for (std::size_t j = i + 1; j < first_lines.size(); ++j) {
      if (first_lines[i].substr(first_lines[i].find(" at ")) == first_lines[j].substr(first_lines[j].find(" at "))) {
        ADD_FAILURE() << "two checks share a location:\n" << failing[i] << "and\n" << failing[j];
      }
    }
  }
}
