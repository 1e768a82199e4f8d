// tambril-explain's pictures end to end: --dot's exact text, --step, the
// drawing in --svg and --html (which vertex is filled at which step, the
// answer's step, the reasons for no drawing), bad values and outputs that
// cannot be written.
#include <gtest/gtest.h>

#include <dirent.h>
#include <stdlib.h>
#include <sys/stat.h>

#include <algorithm>
#include <map>
#include <regex>
#include <set>
#include <string>
#include <vector>

#include "program_run.h"

namespace {

using test_support::RunResult;
using test_support::ScratchDir;

// The path 1-2-3-4-5 marked at 1: marked after steps 0 to 5 are {1}, {2},
// {1,3}, {2,4}, {1,3,5}, {2,4}; the answer 3 comes at step 4.
constexpr char kPath5[] = "5\n1 0 0 0 0\n4\n1 2\n2 3\n3 4\n4 5\n";
// The index is the step. Each later set holds the vertices with a neighbour in the set before:
// from {2} come 1 and 3, from {1,3} come 2 and 4. After {1,3,5} and {2,4} the two sets keep
// alternating, so step 6 would be step 4 again.
const std::vector<std::set<int>> kPath5Marks = {{1}, {2}, {1, 3}, {2, 4}, {1, 3, 5}, {2, 4}};

// A triangle marked at 1, an edge marked at 5, vertex 6 alone.
constexpr char kThreeParts[] = "6\n1 0 0 0 1 0\n4\n1 2\n2 3\n3 1\n4 5\n";

// n vertices, 1 marked, the one edge 1 2.
std::string OneEdge(int n) {
  // The mark of vertex 1 is written here, so the loop starts at 2. OneEdge(3) gives "3\n1 0
  // 0\n1\n1 2\n"; n must be at least 2 for the edge to have both its ends.
  std::string text = std::to_string(n) + "\n1";
  for (int v = 2; v <= n; ++v) text += " 0";
  return text + "\n1\n1 2\n";
}

RunResult Explain(const ScratchDir& dir, const std::vector<std::string>& arguments) {
  return test_support::run_program(EXPLAIN_PROGRAM, dir, arguments);
}

// Hidden names would be listed too; only the directory's own two entries are dropped. Comparing
// the result with a full list of names therefore catches leftover temporary files as well as
// unwanted outputs. It does not look inside subdirectories.
std::vector<std::string> Entries(const ScratchDir& dir) {
  std::vector<std::string> entries;
  DIR* listing = opendir(dir.path().c_str());
  // The entry belongs to the open listing and may be overwritten by the next readdir, so its name
  // is copied into a string at once.
  while (const dirent* entry = readdir(listing)) {
    if (std::string(entry->d_name) != "." && std::string(entry->d_name) != "..") entries.push_back(entry->d_name);
  }
  closedir(listing);
  // readdir promises no order, and the callers compare with lists written in sorted order.
  std::sort(entries.begin(), entries.end());
  return entries;
}

// For each <g data-step="T">, the vertices drawn filled with the mark colour.
std::map<int, std::set<int>> MarkedInSvg(const std::string& svg) {
  std::map<int, std::set<int>> marked;
  // The dot does not match a line break, so a step's group has to stand on one line. The shortest
  // match ends at the first </g> followed by a line break, which lets inner groups close on the
  // way.
  const std::regex step(R"re(<g data-step="(\d+)"[^>]*>(.*?)</g>\n)re");
  const std::regex vertex(R"re(<circle data-vertex="(\d+)"[^>]* fill="([^"]+)")re");
  for (auto s = std::sregex_iterator(svg.begin(), svg.end(), step); s != std::sregex_iterator(); ++s) {
    // The subscript creates the entry even if no vertex turns out to be marked, so the map's size
    // counts the steps drawn.
    std::set<int>& at = marked[std::stoi((*s)[1])];
    // The iterator below keeps pointing into the text it searches, so the match is copied to a
    // named string that outlives the loop.
    const std::string body = (*s)[2];
    for (auto v = std::sregex_iterator(body.begin(), body.end(), vertex); v != std::sregex_iterator(); ++v) {
      // A vertex has to have one of two fills: the mark colour puts it in the set, white leaves it
      // out, and another colour fails the test.
      if ((*v)[2] == "#c0392b") at.insert(std::stoi((*v)[1]));
      else EXPECT_EQ((*v)[2], "#ffffff");
    }
  }
  return marked;
}

// PATH without Graphviz for as long as it lives.
class NoGraphviz {
 public:
  // The old value is saved in the initialiser, which runs before the body overwrites PATH.
  NoGraphviz() : saved_(getenv("PATH") ? getenv("PATH") : "") { setenv("PATH", "/nonexistent", 1); }
  // Restoring in the destructor also covers a test that returns early from a failed ASSERT, so
  // later tests in the same process find their PATH again.
  ~NoGraphviz() { setenv("PATH", saved_.c_str(), 1); }

 private:
  std::string saved_;
};

// The whole text is compared, so order and spacing count. A cluster takes the number of its lowest
// vertex, 4 for the edge 4 5 although 5 is the marked one, and edges keep the input's direction,
// as 3 -- 1 shows. Shapes tell the parts apart: diamonds for the odd cycle, a circle and a box for
// the two colours.
TEST(ExplainDrawing, DotOfATinyInput) {
  ScratchDir dir;
  dir.write("t.dat", kThreeParts);
  const RunResult run = Explain(dir, {"--dot", "-", "t.dat"});
  EXPECT_EQ(run.exit_status, 0);
  EXPECT_EQ(run.standard_error, "");
  EXPECT_EQ(run.standard_output,
            "graph tambril {\n"
            "  label=\"t.dat: step 0, 2 of 6 marked\";\n"
            "  labelloc=t;\n"
            "  node [shape=circle, style=filled, fillcolor=white, fontcolor=black];\n"
            "  subgraph cluster_1 {\n"
            "    label=\"component of vertex 1: odd cycle\";\n"
            "    1 [shape=diamond, fillcolor=\"#c0392b\", fontcolor=white];\n"
            "    2 [shape=diamond];\n"
            "    3 [shape=diamond];\n"
            "    1 -- 2;\n"
            "    2 -- 3;\n"
            "    3 -- 1;\n"
            "  }\n"
            "  subgraph cluster_4 {\n"
            "    label=\"component of vertex 4: two-coloured\";\n"
            "    4;\n"
            "    5 [shape=box, fillcolor=\"#c0392b\", fontcolor=white];\n"
            "    4 -- 5;\n"
            "  }\n"
            "  subgraph cluster_isolated {\n"
            "    label=\"without edges\";\n"
            "    6;\n"
            "  }\n"
            "}\n");
}

TEST(ExplainDrawing, DotMarksOfAnyStep) {
  ScratchDir dir;
  dir.write("t.dat", kPath5);
  // Gives the vertices filled at a step together with the opening lines of the graph, so that a
  // caller can check the label as well as the marks.
  const auto marked_at = [&](const std::string& step) {
    const RunResult run = Explain(dir, {"--dot", "-", "--step", step, "t.dat"});
    EXPECT_EQ(run.exit_status, 0) << run.standard_error;
    std::set<int> marked;
    // A marked vertex is one whose own line sets fillcolor. The four spaces and the number keep
    // out the general node line, which sets fillcolor too, and the bracket class keeps the search
    // within one attribute list.
    const std::regex filled(R"re(\n    (\d+) \[[^\]]*fillcolor=)re");
    for (auto m = std::sregex_iterator(run.standard_output.begin(), run.standard_output.end(), filled);
         m != std::sregex_iterator(); ++m) {
      marked.insert(std::stoi((*m)[1]));
    }
    // The first line break is at index 15 and the label line starts at 16, so a search from 17
    // finds the end of the label line. The result is the first two lines without their last line
    // break.
    return std::make_pair(marked, run.standard_output.substr(0, run.standard_output.find('\n', 17)));
  };
  for (std::size_t t = 0; t < kPath5Marks.size(); ++t) EXPECT_EQ(marked_at(std::to_string(t)).first, kPath5Marks[t]) << t;
  // Far beyond where the sets repeat: the parity decides.
  EXPECT_EQ(marked_at("9223372036854775806").first, (std::set<int>{1, 3, 5}));
  // This is 2^63 - 1, the largest step accepted. It is odd, so the marks are those of step 5,
  // while the even step before it has those of step 4.
  EXPECT_EQ(marked_at("9223372036854775807"),
            std::make_pair(std::set<int>{2, 4}, std::string("graph tambril {\n  label=\"t.dat: after step 9223372036854775807, 2 of 5 marked\";")));
}

TEST(ExplainDrawing, DotToAFileBesideTheAccount) {
  ScratchDir dir;
  dir.write("t.dat", kPath5);
  dir.write("g.dot", "an older drawing that is replaced whole");
  const RunResult with_file = Explain(dir, {"--dot", "g.dot", "t.dat"});
  const RunResult to_output = Explain(dir, {"--dot", "-", "t.dat"});
  const RunResult account = Explain(dir, {"t.dat"});
  EXPECT_EQ(with_file.exit_status, 0);
  // Writing the drawing to a file must leave the account on standard output byte for byte as it is
  // without --dot.
  EXPECT_EQ(with_file.standard_output, account.standard_output);
  EXPECT_EQ(dir.read("g.dot"), to_output.standard_output);
  EXPECT_EQ(Entries(dir), (std::vector<std::string>{"g.dot", "t.dat"}));
}

TEST(ExplainDrawing, BadValuesRefusedBeforeAnythingIsWritten) {
  ScratchDir dir;
  dir.write("t.dat", kPath5);
  // Each case pairs the arguments with the message, less the program's name and any usage hint.
  // The values lie at the edges: -1 is read as a value and not as an option, an empty step counts
  // as a missing one, and 9223372036854775808 is one too many. The input is recognised as an
  // output target even when spelled ./t.dat.
  const std::vector<std::pair<std::vector<std::string>, std::string>> cases = {
      {{"--dot", "g.dot", "--step", "-1", "t.dat"}, "--step -1: a step is 0 or more"},
      {{"--dot", "g.dot", "--step", "two", "t.dat"}, "--step needs a whole number, not \"two\""},
      {{"--dot", "g.dot", "--step", "+3", "t.dat"}, "--step needs a whole number, not \"+3\""},
      {{"--dot", "g.dot", "--step", "", "t.dat"}, "--step needs a step number"},
      {{"--dot", "g.dot", "--step", "9223372036854775808", "t.dat"},
       "--step 9223372036854775808 is beyond the largest step it can compute, 9223372036854775807"},
      {{"--dot", "g.dot", "t.dat", "--step"}, "--step needs a step number"},
      {{"--step", "2", "t.dat"}, "--step goes with --dot: the other forms show every step"},
      {{"--dot", "g.dot", "--dot", "h.dot", "t.dat"}, "--dot given twice"},
      {{"t.dat", "--html"}, "--html needs a file name"},
      {{"--svg", "-", "--html", "-", "t.dat"}, "only one form can go to standard output"},
      {{"--json", "--dot", "-", "t.dat"}, "only one form can go to standard output"},
      {{"--picture", "-", "--svg", "-", "t.dat"}, "only one form can go to standard output"},
      {{"--picture", "t.dat", "t.dat"}, "t.dat is the input file: it would be replaced"},
      {{"--html", "./t.dat", "t.dat"}, "./t.dat is the input file: it would be replaced"},
  };
  for (const auto& [arguments, reason] : cases) {
    const RunResult run = Explain(dir, arguments);
    EXPECT_EQ(run.exit_status, 2) << reason;
    EXPECT_EQ(run.standard_output, "") << reason;
    // Some messages end in a usage hint, which is cut off before comparing. Without the hint, find
    // gives npos and substr keeps the whole text with its line end, so the expected text then
    // needs a line end too.
    EXPECT_EQ(run.standard_error.substr(0, run.standard_error.find(" (usage")), "tambril-explain: " + reason +
              (run.standard_error.find(" (usage") == std::string::npos ? "\n" : "")) << run.standard_error;
  }
  // Checked once after all the cases: a file left by any of them would still be here.
  EXPECT_EQ(Entries(dir), (std::vector<std::string>{"t.dat"}));
  EXPECT_EQ(dir.read("t.dat"), kPath5);
}

TEST(ExplainDrawing, OutputThatCannotBeWrittenLeavesNothingBehind) {
  ScratchDir dir;
  dir.write("t.dat", kPath5);
  // An existing directory is a target that cannot be opened as a file; if it could not be made,
  // the cases below would test something else.
  ASSERT_EQ(mkdir(dir.file("taken").c_str(), 0777), 0);
  for (const std::string option : {"--dot", "--svg", "--html", "--picture"}) {
    for (const auto& [target, reason] : {std::pair<std::string, std::string>{"taken", "Is a directory"},
                                         {"missing/g.out", "No such file or directory"}}) {
      const RunResult run = Explain(dir, {option, target, "t.dat"});
      // A failed write is status 1, as distinct from status 2 for bad arguments.
      EXPECT_EQ(run.exit_status, 1) << option << " " << target;
      EXPECT_EQ(run.standard_error, "tambril-explain: cannot write " + target + ": " + reason + "\n");
    }
  }
  // This covers the top level; the inside of taken is counted separately, since a temporary file
  // might have been put there.
  EXPECT_EQ(Entries(dir), (std::vector<std::string>{"t.dat", "taken"}));
  DIR* taken = opendir(dir.file("taken").c_str());
  int inside = 0;
  while (readdir(taken) != nullptr) ++inside;
  closedir(taken);
  EXPECT_EQ(inside, 2);  // . and ..

  // A file solution rejects has no graph for --dot: no file, status 1.
  dir.write("bad.dat", "3\n1 0 0\n3\n1 2\n2 3\n2 1\n");
  // The third edge, 2 1, repeats the first in reverse, which is what solution rejects.
  const RunResult rejected = Explain(dir, {"--dot", "g.dot", "bad.dat"});
  EXPECT_EQ(rejected.exit_status, 1);
  EXPECT_EQ(rejected.standard_error, "tambril-explain: bad.dat: no graph to draw: solution rejects the file\n");
  EXPECT_FALSE(dir.exists("g.dot"));
}

TEST(ExplainDrawing, SvgShowsEachStepsMarksAndTheAnswersStep) {
  ScratchDir dir;
  dir.write("t.dat", kPath5);
  const RunResult run = Explain(dir, {"--svg", "-", "t.dat"});
  ASSERT_EQ(run.exit_status, 0) << run.standard_error;
  const std::string& svg = run.standard_output;
  // Searching backwards from position 0 can match only at the very start, so this is a test of the
  // prefix. The six steps are 0 to 5, one for each set in kPath5Marks.
  ASSERT_EQ(svg.rfind("<svg xmlns=\"http://www.w3.org/2000/svg\" class=\"tambril-drawing\" data-vertices=\"5\" data-steps=\"6\"", 0), 0u)
      << svg.substr(0, 300);
  const std::map<int, std::set<int>> marked = MarkedInSvg(svg);
  // This must stop the test on a mismatch, because at() below throws for a step that is not there.
  ASSERT_EQ(marked.size(), kPath5Marks.size());
  for (std::size_t t = 0; t < kPath5Marks.size(); ++t) EXPECT_EQ(marked.at(static_cast<int>(t)), kPath5Marks[t]) << "step " << t;
  // Only step 4 has the answer's frame and word; the settled steps say their parity.
  const std::regex answer_frame(R"re(<g data-step="(\d+)"[^>]*><rect [^>]*stroke="#e67e22")re");
  std::smatch frame;
  ASSERT_TRUE(std::regex_search(svg, frame, answer_frame));
  EXPECT_EQ(frame[1], "4");
  // The search resumes after the first match, so a second framed step would be found here.
  EXPECT_EQ(std::regex_search(frame.suffix().first, svg.cend(), answer_frame), false);
  // The angle brackets make each note the full text of an element. Step 5 marks {2,4} just as step
  // 3 does, and the answer 3 is the size of {1,3,5} at step 4.
  for (const char* note : {">settled: odd steps<", ">settled: even steps<", ">the same as step 3<", ">answer 3<"}) {
    EXPECT_NE(svg.find(note), std::string::npos) << note;
  }
  EXPECT_EQ(svg.find("href"), std::string::npos);  // nothing outside the drawing
  // The same input, the same bytes.
  EXPECT_EQ(Explain(dir, {"--svg", "-", "t.dat"}).standard_output, svg);
}

TEST(ExplainDrawing, PageHoldsTheDrawingOrWhyNot) {
  ScratchDir dir;
  // 41 and 40 vertices lie on either side of the drawing limit.
  dir.write("big.dat", OneEdge(41));
  dir.write("forty.dat", OneEdge(40));
  dir.write("bad.dat", "3\n1 0 0\n3\n1 2\n2 3\n2 1\n");
  // The name holds characters that HTML must escape, so the title, the heading and the account
  // each show whether that was done.
  dir.write("<b>&.dat", kPath5);
  // An input, the exit status expected for it, and texts that must all appear in its page.
  struct Page {
    std::string input;
    int status;
    std::vector<std::string> shows;
  };
  // A file that is too large still gives status 0, while a rejected one gives 1; in both cases the
  // page is written with the reason in place of the drawing.
  const std::vector<Page> pages = {
      {"<b>&.dat", 0, {"<title>tambril-explain: &lt;b&gt;&amp;.dat</title>", "<h1>&lt;b&gt;&amp;.dat</h1>",
                       "class=\"tambril-drawing\" data-vertices=\"5\"", "<pre>&lt;b&gt;&amp;.dat\nsolution: answers 3\n"}},
      {"forty.dat", 0, {"class=\"tambril-drawing\" data-vertices=\"40\""}},
      {"big.dat", 0, {"<p class=\"no-drawing\">41 vertices: too large to draw (at most 40)</p>", "solution: answers 1\n"}},
      {"bad.dat", 1, {"<p class=\"no-drawing\">solution rejects the file: no graph to draw</p>",
                      "solution: rejects the file at line 74 (!used[x][y]) &amp;&amp; (!used[y][x]), input line 6: edge 3 "
                      "repeats the pair 2 1 (edge 1)\n"}},
  };
  for (const Page& page : pages) {
    const RunResult run = Explain(dir, {"--html", "page.html", page.input});
    EXPECT_EQ(run.exit_status, page.status) << page.input << run.standard_error;
    // Every run writes the same page.html, but the texts looked for differ between inputs, so a
    // page left from the run before would not pass. A page that cannot be read becomes empty text
    // and fails the checks.
    const std::string html = dir.read("page.html").value_or("");
    EXPECT_EQ(html.rfind("<!DOCTYPE html>\n", 0), 0u) << page.input;
    for (const std::string& shown : page.shows) EXPECT_NE(html.find(shown), std::string::npos) << page.input << ": " << shown << "\n" << html;
    for (const char* outside : {"href", "src=", "<script", "url("}) EXPECT_EQ(html.find(outside), std::string::npos) << outside;
  }
}

TEST(ExplainDrawing, WithoutGraphvizThePagesSaySoAndKeepTheRest) {
  ScratchDir dir;
  dir.write("t.dat", kPath5);
  // It needs a name: an unnamed temporary would put PATH back before the program is run.
  const NoGraphviz no_graphviz;
  // All three outputs are asked for in one run, to show that the lack of a drawing in two of them
  // stops neither the third nor the account.
  const RunResult run = Explain(dir, {"--html", "page.html", "--svg", "drawing.svg", "--dot", "g.dot", "t.dat"});
  EXPECT_EQ(run.exit_status, 0);
  EXPECT_NE(run.standard_output.find("answer: 3 is the even steps' count"), std::string::npos);
  EXPECT_NE(dir.read("page.html").value_or("").find("<p class=\"no-drawing\">Graphviz is not installed: no drawing</p>"),
            std::string::npos);
  EXPECT_NE(dir.read("page.html").value_or("").find("<pre>t.dat\nsolution: answers 3\n"), std::string::npos);
  EXPECT_NE(dir.read("drawing.svg").value_or("").find("class=\"tambril-no-drawing\""), std::string::npos);
  EXPECT_NE(dir.read("drawing.svg").value_or("").find(">Graphviz is not installed: no drawing</text>"), std::string::npos);
  EXPECT_EQ(dir.read("g.dot").value_or("").rfind("graph tambril {\n", 0), 0u);  // --dot needs no Graphviz
}

// The judges' picture: each vertex a circle at its place, filled exactly when
// marked as read, each edge a line between the centres of its two vertices,
// all inside the picture; nothing else of the steps.
TEST(ExplainDrawing, PictureIsTheGraphWithItsMarksAsRead) {
  ScratchDir dir;
  dir.write("t.dat", kThreeParts);
  const RunResult run = Explain(dir, {"--picture", "-", "t.dat"});
  ASSERT_EQ(run.exit_status, 0) << run.standard_error;
  const std::string& svg = run.standard_output;
  // The back references demand that the viewBox repeat the width and height, so the coordinates
  // read below can be compared directly with those two numbers.
  const std::regex size(R"re(^<svg xmlns="http://www.w3.org/2000/svg" width="([0-9.]+)" height="([0-9.]+)" viewBox="0 0 \1 \2")re");
  std::smatch sized;
  ASSERT_TRUE(std::regex_search(svg, sized, size)) << svg.substr(0, 200);
  const double width = std::stod(sized[1]), height = std::stod(sized[2]);
  EXPECT_GE(width, 200);
  EXPECT_NE(svg.find("<title>6 vertices, 4 edges, 2 marked at the start</title>"), std::string::npos);

  const std::regex circle(R"re(<circle cx="([0-9.]+)" cy="([0-9.]+)" r="([0-9.]+)" fill="(#[0-9a-f]+)"/>)re");
  // The first element is a blank placeholder that makes the index equal the vertex number. The
  // circles carry no numbers, so they are taken to come in vertex order.
  std::vector<std::pair<std::string, std::string>> centre = {{}};  // by vertex, from 1
  std::set<int> filled;
  for (auto c = std::sregex_iterator(svg.begin(), svg.end(), circle); c != std::sregex_iterator(); ++c) {
    const int v = static_cast<int>(centre.size());
    // The centres are kept as text, so that the ends of the lines can be matched exactly as
    // printed, without rounding.
    centre.emplace_back((*c)[1], (*c)[2]);
    const double x = std::stod((*c)[1]), y = std::stod((*c)[2]), r = std::stod((*c)[3]);
    // The radius is included: the whole circle has to fit, not just its centre.
    EXPECT_TRUE(x - r >= 0 && x + r <= width && y - r >= 0 && y + r <= height) << "vertex " << v;
    if ((*c)[4] == "#c0392b") filled.insert(v);
    else EXPECT_EQ((*c)[4], "#ffffff");
  }
  // Six vertices and the placeholder.
  EXPECT_EQ(centre.size(), 7u);
  EXPECT_EQ(filled, (std::set<int>{1, 5}));

  const std::regex line(R"re(<line x1="([0-9.]+)" y1="([0-9.]+)" x2="([0-9.]+)" y2="([0-9.]+)"/>)re");
  std::vector<std::pair<int, int>> edges;
  for (auto l = std::sregex_iterator(svg.begin(), svg.end(), line); l != std::sregex_iterator(); ++l) {
    // Turns a line's end back into a vertex number. A point that is no circle's centre gives the
    // vector's size, 7 here, which is in none of the expected edges.
    const auto at = [&](const std::string& x, const std::string& y) {
      return static_cast<int>(std::find(centre.begin(), centre.end(), std::pair{x, y}) - centre.begin());
    };
    edges.emplace_back(at((*l)[1], (*l)[2]), at((*l)[3], (*l)[4]));
  }
  // Edges come in the input's order and direction, so 3 1 is not turned into 1 3.
  EXPECT_EQ(edges, (std::vector<std::pair<int, int>>{{1, 2}, {2, 3}, {3, 1}, {4, 5}}));
  for (const char* absent : {"data-", "href", "<!", "<?", "step"}) EXPECT_EQ(svg.find(absent), std::string::npos) << absent;

  // To a file beside the account, the same bytes every time.
  const RunResult to_file = Explain(dir, {"--picture", "p.svg", "t.dat"});
  EXPECT_EQ(to_file.exit_status, 0);
  EXPECT_NE(to_file.standard_output.find("solution: answers"), std::string::npos);
  EXPECT_EQ(dir.read("p.svg").value_or(""), svg);
}

// Where there is nothing to draw, no file at all: no line saying why in
// the judges' picture, only on standard error.
TEST(ExplainDrawing, NoPictureWritesNoFile) {
  ScratchDir dir;
  dir.write("big.dat", OneEdge(41));
  dir.write("forty.dat", OneEdge(40));
  dir.write("bad.dat", "3\n1 0 0\n3\n1 2\n2 3\n2 1\n");
  dir.write("t.dat", kPath5);
  // Forty is the largest size drawn. The picture has its own file name, so that p.svg is still
  // absent when the refusals are checked.
  EXPECT_EQ(Explain(dir, {"--picture", "forty.svg", "forty.dat"}).exit_status, 0);
  EXPECT_TRUE(dir.exists("forty.svg"));
  // Runs one input that must give no picture and checks the status, the exact message and that
  // p.svg was not created.
  const auto refused = [&](const std::string& input, const std::string& reason) {
    const RunResult run = Explain(dir, {"--picture", "p.svg", input});
    EXPECT_EQ(run.exit_status, 1) << input;
    EXPECT_EQ(run.standard_error, "tambril-explain: " + input + ": no picture: " + reason + "\n");
    EXPECT_FALSE(dir.exists("p.svg")) << input;
  };
  refused("big.dat", "41 vertices: too large to draw (at most 40)");
  refused("bad.dat", "solution rejects the file: no graph to draw");
  // Placed after the other cases because forty.dat needs Graphviz to be found.
  const NoGraphviz no_graphviz;
  // Unlike --html and --svg, which succeed with a note in place of the drawing, --picture fails
  // when Graphviz is not there.
  refused("t.dat", "Graphviz is not installed: no drawing");
}

}  // namespace
