// tambril-explain end to end: small files, the lines and JSON it writes, its
// exit statuses, and its refusals.
#include <gtest/gtest.h>

#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>

#include <string>
#include <vector>

#include "program_run.h"

namespace {

using test_support::RunResult;
using test_support::ScratchDir;

// Each call has a directory of its own, so runs cannot see one another's files. The options are
// taken by value because the input's name is appended after them. Tests that need several files or
// unusual arguments call run_program themselves.
RunResult Explain(const std::string& input, std::vector<std::string> options = {}) {
  ScratchDir dir;
  dir.write("t.dat", input);
  options.push_back("t.dat");
  return test_support::run_program(EXPLAIN_PROGRAM, dir, options);
}

// The path 1-2-...-length marked at 1.
std::string Path(int length) {
  // Path(5) is "5\n1 0 0 0 0\n4\n1 2\n2 3\n3 4\n4 5\n". The first mark is in the header, so the
  // loop adds length - 1 zeros. Path(1) is still a valid file, with one marked vertex and no
  // edges.
  std::string text = std::to_string(length) + "\n1";
  for (int i = 1; i < length; ++i) text += " 0";
  text += '\n';
  text += std::to_string(length - 1);
  text += '\n';
  for (int i = 1; i < length; ++i) text += std::to_string(i) + " " + std::to_string(i + 1) + "\n";
  return text;
}

// Joins the copies with single spaces and leaves none at the end: Repeated("255", 3) is "255 255
// 255". A count of 0 gives an empty text.
std::string Repeated(const char* mark, int count) {
  std::string text;
  for (int i = 0; i < count; ++i) text += std::string(i > 0 ? " " : "") + mark;
  return text;
}

// One input with the exit status and the lines that must appear. The lines are a selection, so the
// output may hold others that the table does not name.
struct Case {
  const char* what;
  std::string input;
  int status;
  std::vector<std::string> lines;  // each must be a whole line of the text
};

// Status 0 means that both programs answer, even if the answers differ, as with the marked vertex
// without edges (2 against 1). One rejection is enough for status 1: 257 marks of 255 make 257 *
// 255 = 65535, which tambril still answers, while solution rejects the marks. One mark more makes
// 65790 and tambril fails too. In the file of 16 vertices, one component has 3 vertices and six
// have 2; the five largest are listed, which leaves 2 of size 2 to sum up.
TEST(ExplainProgram, KeyLinesOfTheText) {
  const Case cases[] = {
      {"a path marked at one end", Path(5), 0,
       {"solution: answers 3", "tambril: answers 3; its loop ends after step 5: the state after step 3 returns with period 2",
        "graph: 5 vertices, 4 edges, 1 marked; 1 component with edges, 0 isolated vertices (0 marked)",
        "  component of vertex 1: 5 vertices, two-coloured; colour 0: 3, 1 marked; colour 1: 2, 0 marked",
        "steps: marked after steps 0 to 5: 1 1 2 2 3 2 (step 5 repeats step 3)",
        "  even steps settle at step 4 on 3, odd steps at step 3 on 2; period 2",
        "answer: 3 is the even steps' count; initial 1, even 3, odd 2", "  both answer 3"}},
      {"a longer path: tambril's loop runs until W wraps", Path(6), 0,
       {"tambril: answers 3; its loop runs on until W wraps: 65541 literal steps (the state after step 3 never returns)"}},
      {"a triangle settles at once", "3\n1 0 0\n3\n1 2\n2 3\n3 1\n", 0,
       {"tambril: answers 3; its loop ends after step 4: the state after step 3 stays",
        "  component of vertex 1: 3 vertices, not two-coloured (odd cycle); colour 0: 2, 1 marked; colour 1: 1, 0 marked",
        "answer: 3 is the even steps' count (so is the odd steps' count); initial 1, even 3, odd 3"}},
      {"a marked vertex without edges: the known difference", "3\n1 1 0\n1\n2 3\n", 0,
       {"solution: answers 2", "tambril: answers 1; its loop ends after step 5: the state after step 3 returns with period 2",
        "graph: 3 vertices, 1 edge, 2 marked; 1 component with edges, 1 isolated vertex (1 marked)",
        "answer: 2 is the initial count; initial 2, even 1, odd 1",
        "  tambril answers 1: it does not count step 0, and only step 0 reaches 2"}},
      {"one marked vertex alone ends tambril's loop after step 1", "1\n1\n0\n", 0,
       {"tambril: answers 0; its loop ends after step 1: nothing is marked then"}},
      {"a pair given twice", "3\n1 0 0\n3\n1 2\n2 3\n2 1\n", 1,
       {"solution: rejects the file at line 74 (!used[x][y]) && (!used[y][x]), input line 6: edge 3 repeats the pair 2 1 "
        "(edge 1)"}},
      {"a missing edge", "3\n1 0 0\n2\n1 2\n", 1,
       {"solution: rejects the file at line 70 scanf(\"%d %d\",&x,&y)==2, input line 4: edge 2 of 2 is not two numbers: found "
        "the end of the file",
        "tambril: runtime error 201 (out of range) at input line 4: edge 2 is missing: the file ends"}},
      {"a number tambril cannot read (solution reads its 0)", "2\n1 0x\n0\n", 1,
       {"solution: rejects the file at line 88 scanf(\"%d\",&x)==EOF, input line 2: after the edge count 0 comes \"x\"",
        "tambril: runtime error 106 (malformed number) at input line 2: mark 2: \"0x\" is not a number it reads"}},
      {"258 marks of 255: the first total is above 65535", "258\n" + Repeated("255", 258) + "\n0\n", 1,
       {"solution: rejects the file at line 63 (b[i]==0)||(b[i]==1), input line 2: mark 1 is 255, not 0 or 1",
        "tambril: runtime error 201 (out of range) in SUM at step 1: the total of marks is 65790, above 65535"}},
      {"257 marks of 255 reach 65535 exactly", "257\n" + Repeated("255", 257) + "\n0\n", 1,
       {"tambril: answers 65535; its loop ends after step 4: the state after step 3 stays; 257 vertices hold 2..255, adding "
        "65535 to every total"}},
      {"an edge naming a vertex above 2000", "2\n1 0\n1\n1 2001\n", 1,
       {"solution: rejects the file at line 72 (y>=1)&&(y<=n), input line 4: edge 1: second end 2001 is outside 1..2",
        "tambril: runtime error 201 (out of range) at input line 4: edge 1: end 2001 is outside 1..2000"}},
      {"many components: the largest five, then the rest summed up",
       "16\n1 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0\n8\n1 2\n3 4\n5 6\n7 8\n9 10\n11 12\n13 14\n14 15\n", 0,
       {"graph: 16 vertices, 8 edges, 1 marked; 7 components with edges, 1 isolated vertex (0 marked)",
        "  component of vertex 13: 3 vertices, two-coloured; colour 0: 2, 0 marked; colour 1: 1, 0 marked",
        "  and 2 more components of 2 vertices, 2 of them two-coloured"}},
      {"something after the last edge", "2\n1 0\n1\n1 2\n7\n", 1,
       {"solution: rejects the file at line 88 scanf(\"%d\",&x)==EOF, input line 5: after the last edge, edge 1, comes \"7\""}},
  };
  for (const Case& c : cases) {
    const RunResult run = Explain(c.input);
    EXPECT_TRUE(run.exited) << c.what;
    EXPECT_EQ(run.exit_status, c.status) << c.what << "\n" << run.standard_output;
    // Rejections and runtime errors are findings about the input, so they belong to standard
    // output and standard error stays empty.
    EXPECT_EQ(run.standard_error, "") << c.what;
    for (const std::string& line : c.lines) {
      // The line breaks on both sides make this a match of a whole line, so a line that merely
      // begins with the expected words does not pass. The one put before the output lets its very
      // first line match as well.
      EXPECT_NE(("\n" + run.standard_output).find("\n" + line + "\n"), std::string::npos)
          << c.what << ": no line\n" << line << "\nin\n" << run.standard_output;
    }
  }
}

// The complete text is compared, so the order of the fields, the spacing and the final line break
// are fixed too. Fields that do not apply are written as null and not left out. The counts 1 1 2 2
// 3 2 are the sizes of the marked sets after steps 0 to 5; the even steps win with 3 against 1 at
// the start and 2 on odd steps.
TEST(ExplainProgram, JsonOfAFileBothAnswer) {
  const RunResult run = Explain(Path(5), {"--json"});
  EXPECT_EQ(run.exit_status, 0);
  EXPECT_EQ(run.standard_output,
            "{\n"
            "  \"file\": \"t.dat\",\n"
            "  \"both_answer\": true,\n"
            "  \"solution\": {\"verdict\": \"answer\", \"answer\": 3, \"rule\": null},\n"
            "  \"tambril\": {\"verdict\": \"answer\", \"answer\": 3, \"error\": null, \"cause\": null, \"in_sum\": false, "
            "\"input_line\": null, \"step\": null, \"detail\": null, \"loop\": {\"steps\": 5, \"ends\": \"period 2\", \"wraps\": "
            "false, \"total_passes_65535_at\": null}},\n"
            "  \"graph\": {\"vertices\": 5, \"edges\": 4, \"marked\": 1, \"same_reading\": true, \"isolated\": 0, "
            "\"isolated_marked\": 0, \"components\": [{\"smallest\": 1, \"size\": 5, \"two_coloured\": true, \"classes\": "
            "[{\"colour\": 0, \"size\": 3, \"marked\": 1}, {\"colour\": 1, \"size\": 2, \"marked\": 0}]}]},\n"
            "  \"steps\": {\"counts\": [1, 1, 2, 2, 3, 2], \"even_settles_at\": 4, \"odd_settles_at\": 3, \"period\": 2, "
            "\"initial\": 1, \"even\": 3, \"odd\": 2, \"winner\": \"even\", \"tied\": [\"even\"], \"known_difference\": false}\n"
            "}\n");
}

// 258 marks of 255 add up to 65790, above 65535, so tambril fails in step 1 while solution already
// rejects mark 1. With no answer from either, graph and steps are null as a whole, but the loop is
// still described up to the step that failed.
TEST(ExplainProgram, JsonOfAFileNeitherAnswers) {
  const RunResult run = Explain("258\n" + Repeated("255", 258) + "\n0\n", {"--json"});
  EXPECT_EQ(run.exit_status, 1);
  EXPECT_EQ(run.standard_output,
            "{\n"
            "  \"file\": \"t.dat\",\n"
            "  \"both_answer\": false,\n"
            "  \"solution\": {\"verdict\": \"rejected\", \"answer\": null, \"rule\": {\"line\": 63, \"expression\": "
            "\"(b[i]==0)||(b[i]==1)\", \"input_line\": 2, \"detail\": \"mark 1 is 255, not 0 or 1\"}},\n"
            "  \"tambril\": {\"verdict\": \"error\", \"answer\": null, \"error\": 201, \"cause\": \"out of range\", \"in_sum\": "
            "true, \"input_line\": null, \"step\": 1, \"detail\": \"the total of marks after step 1 is 65790, above 65535\", "
            "\"loop\": {\"steps\": 1, \"ends\": \"total above 65535\", \"wraps\": false, \"total_passes_65535_at\": 1}},\n"
            "  \"graph\": null,\n"
            "  \"steps\": null\n"
            "}\n");
}

// Fields that differ between the files of the table above, in their JSON.
TEST(ExplainProgram, JsonFields) {
  // The fields are pieces of the JSON text, and a piece may span several neighbouring fields,
  // which fixes their order as well. The exit status is not checked here, because the table mixes
  // files that are answered with files that are rejected.
  struct JsonCase {
    std::string input;
    std::vector<std::string> fields;
  };
  // Among the cases, an edge split over two lines leaves same_reading true, while marks on the
  // same line as the vertex count make it false. The last one checks that the quotation marks
  // inside solution's expression are escaped in the JSON.
  const JsonCase cases[] = {
      {Path(6), {"\"loop\": {\"steps\": 65541, \"ends\": \"after W wraps\", \"wraps\": true"}},
      {"3\n1 1 0\n1\n2 3\n", {"\"answer\": 2, \"rule\"", "\"winner\": \"initial\", \"tied\": [\"initial\"], \"known_difference\": true",
                              "\"isolated\": 1, \"isolated_marked\": 1"}},
      {"2\n1 0\n1\n1\n2\n", {"\"same_reading\": true"}},  // an edge over two lines
      {"3 1 0 1\n0\n", {"\"same_reading\": false", "\"tambril\": {\"verdict\": \"answer\", \"answer\": 0"}},
      {"2\n1 0x\n0\n", {"\"error\": 106, \"cause\": \"malformed number\", \"in_sum\": false, \"input_line\": 2, \"step\": null",
                        "\"loop\": null"}},
      {"1\n1\n0\n", {"\"loop\": {\"steps\": 1, \"ends\": \"no marks after step 1\""}},
      {"2\n1 0\n1\n1 2\n7\n", {"\"rule\": {\"line\": 88, \"expression\": \"scanf(\\\"%d\\\",&x)==EOF\", \"input_line\": 5"}},
  };
  for (const JsonCase& c : cases) {
    const RunResult run = Explain(c.input, {"--json"});
    for (const std::string& field : c.fields) {
      EXPECT_NE(run.standard_output.find(field), std::string::npos) << field << "\nin\n" << run.standard_output;
    }
  }
}

// Wrong arguments and inputs that cannot be opened end with status 2, nothing on standard output
// and a single line of explanation. This keeps them apart from status 1, which is for files that
// were read but not answered by both.
TEST(ExplainProgram, RefusesBadUsageInOneLine) {
  ScratchDir dir;
  dir.write("t.dat", "1\n1\n0\n");
  dir.write("locked.dat", "1\n1\n0\n");
  // If the permissions cannot be removed, the case of the locked file means nothing, so the test
  // stops here.
  ASSERT_EQ(chmod(dir.file("locked.dat").c_str(), 0), 0);
  const bool root = geteuid() == 0;  // root reads a file without permissions
  // The reason is the start of the message after the program's name; what follows it on the line
  // is left open.
  struct Usage {
    std::vector<std::string> arguments;
    std::string reason;
  };
  const std::vector<Usage> usages = {
      {{}, "no input file"},
      {{"--json"}, "no input file"},
      {{"missing.dat"}, "missing.dat: No such file or directory"},
      {{"."}, ".: is a directory"},
      {{"--verbose", "t.dat"}, "unknown option --verbose"},
      {{"t.dat", "t.dat"}, "one file at a time, not 2"},
  };
  // The fixed table is copied so that the locked file can be added to it. For root that case is
  // left out, because the file would be read and answered normally.
  std::vector<Usage> all = usages;
  if (!root) all.push_back({{"locked.dat"}, "locked.dat: Permission denied"});
  for (const Usage& usage : all) {
    // The arguments are passed as they are. The helper Explain would append t.dat and so spoil the
    // cases that have no input file or a different one.
    const RunResult run = test_support::run_program(EXPLAIN_PROGRAM, dir, usage.arguments);
    EXPECT_EQ(run.exit_status, 2) << usage.reason;
    EXPECT_EQ(run.standard_output, "") << usage.reason;
    // rfind from position 0 finds the text only at the very start, so this is a check of the
    // prefix.
    EXPECT_EQ(run.standard_error.rfind("tambril-explain: " + usage.reason, 0), 0u) << run.standard_error;
    // The first line break must also be the last character, which means exactly one line. On an
    // empty text both sides would be npos and agree, so it is the check of the prefix above that
    // catches a missing message.
    EXPECT_EQ(run.standard_error.find('\n'), run.standard_error.size() - 1) << run.standard_error;
  }
}

// Looks for files left behind by a run that writes its result to standard output.
TEST(ExplainProgram, WritesNothingBesideItsOutput) {
  ScratchDir dir;
  // Path(6) is the input on which tambril's loop runs for 65541 steps, so the long case is covered
  // here too.
  dir.write("t.dat", Path(6));
  const RunResult run = test_support::run_program(EXPLAIN_PROGRAM, dir, {"--json", "t.dat"});
  EXPECT_EQ(run.exit_status, 0);
  std::vector<std::string> entries;
  DIR* listing = opendir(dir.path().c_str());
  // readdir must not be given a null pointer, so a directory that cannot be opened ends the test
  // at this point.
  ASSERT_NE(listing, nullptr);
  while (const dirent* entry = readdir(listing)) entries.push_back(entry->d_name);
  closedir(listing);
  // readdir promises no order. After sorting, "." and ".." come first, as the expected list has
  // them.
  std::sort(entries.begin(), entries.end());
  EXPECT_EQ(entries, (std::vector<std::string>{".", "..", "t.dat"}));
}

}  // namespace
