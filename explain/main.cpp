// tambril-explain [--json] [--dot FILE [--step K]] [--svg FILE] [--html FILE]
// [--picture FILE] INPUT: why each solver answers what it answers, in words, and drawn.
#include <cstdio>
#include <string>

#include "command_line.h"
#include "dot_output.h"
#include "drawing.h"
#include "explanation.h"
#include "graph_picture.h"
#include "html_output.h"
#include "input_file.h"
#include "json_output.h"
#include "replace_file.h"
#include "text_output.h"

namespace {

// Exit statuses. 1 stands both for an input that not both solvers answer and for an output not
// written; the message on standard error tells them apart.
constexpr int kBothAnswer = 0;
constexpr int kNotBoth = 1;
constexpr int kNotWritten = 1;
constexpr int kBadUsage = 2;

void Say(const std::string& line) { std::fprintf(stderr, "tambril-explain: %s\n", line.c_str()); }

// One form to a file, or to standard output for "-".
bool Put(const std::string& where, const std::string& bytes) {
  // Success here means only that the bytes were handed to stdout; main flushes it at the end.
  if (where == "-") {
    std::fwrite(bytes.data(), 1, bytes.size(), stdout);
    return true;
  }
  std::string reason;
  if (explain::WriteWholeFile(where, bytes, &reason)) return true;
  Say("cannot write " + where + ": " + reason);
  return false;
}

}  // namespace

int main(int argc, char** argv) {
  explain::Options options;
  std::string reason;
  if (!explain::ParseCommandLine(argc, argv, &options, &reason)) {
    Say(reason);
    return kBadUsage;
  }
  if (options.help) {
    std::printf("%s\n", explain::kUsage);
    return kBothAnswer;
  }

  // Writing over the input would lose it, as a misplaced --dot would.
  for (const auto* output : {&options.dot, &options.svg, &options.html, &options.picture}) {
    if (output->has_value() && **output != "-" && explain::SameFile(**output, options.input)) {
      Say(**output + " is the input file: it would be replaced");
      return kBadUsage;
    }
  }
  explain::InputBytes bytes;
  if (!explain::ReadInputFile(options.input, &bytes, &reason)) {
    Say(options.input + ": " + reason);
    return kBadUsage;
  }
  const explain::Explanation explanation = explain::Explain(options.input, bytes.view());
  bool written = true;
  if (options.dot) {
    if (explanation.solution_answers()) {
      written = Put(*options.dot, explain::ToDot(options.input, explain::PictureOf(explanation.solution.graph), options.step));
    } else {
      Say(options.input + ": no graph to draw: solution rejects the file");
      written = false;
    }
  }
  if (options.svg || options.html) {
    const explain::Drawing drawing = explain::DrawSteps(explanation);
    if (options.svg) written = Put(*options.svg, explain::DrawingAsSvg(drawing)) && written;
    if (options.html) written = Put(*options.html, explain::ToHtml(explanation, drawing)) && written;
  }
  // No placeholder for the judges: a file that is there is a picture.
  if (options.picture) {
    const explain::Drawing picture = explain::DrawJudgesPicture(explanation);
    if (picture.svg.empty()) {
      Say(options.input + ": no picture: " + picture.reason);
      written = false;
    } else {
      written = Put(*options.picture, picture.svg) && written;
    }
  }
  if (options.account_on_standard_output()) {
    const std::string out = options.json ? explain::ToJson(explanation) : explain::ToText(explanation);
    std::fwrite(out.data(), 1, out.size(), stdout);
  }
  if (std::fflush(stdout) != 0) {
    Say("cannot write the output");
    return kBadUsage;
  }
  if (!written) return kNotWritten;
  return explanation.both_answer() ? kBothAnswer : kNotBoth;
}
