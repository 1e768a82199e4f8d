// tambril-explain [--json] FILE: why each solver answers what it answers.
#include <cstdio>
#include <string>
#include <vector>

#include "explanation.h"
#include "input_file.h"
#include "json_output.h"
#include "text_output.h"

namespace {

constexpr int kBothAnswer = 0;
constexpr int kNotBoth = 1;
constexpr int kBadUsage = 2;
constexpr char kUsage[] = "usage: tambril-explain [--json] FILE";

// One line on standard error.
int Refuse(const std::string& reason) {
  std::fprintf(stderr, "tambril-explain: %s\n", reason.c_str());
  return kBadUsage;
}

}  // namespace

int main(int argc, char** argv) {
  bool json = false;
  std::vector<std::string> files;
  bool options_end = false;
  for (int i = 1; i < argc; ++i) {
    const std::string argument = argv[i];
    if (!options_end && argument == "--json") {
      json = true;
    } else if (!options_end && argument == "--help") {
      std::printf("%s\n", kUsage);
      return kBothAnswer;
    } else if (!options_end && argument == "--") {
      options_end = true;
    } else if (!options_end && argument.size() > 1 && argument[0] == '-') {
      return Refuse("unknown option " + argument + " (" + kUsage + ")");
    } else {
      files.push_back(argument);
    }
  }
  if (files.empty()) return Refuse(std::string("no input file (") + kUsage + ")");
  if (files.size() > 1) return Refuse("one file at a time, not " + std::to_string(files.size()) + " (" + kUsage + ")");

  explain::InputBytes bytes;
  std::string reason;
  if (!explain::ReadInputFile(files[0], &bytes, &reason)) return Refuse(files[0] + ": " + reason);
  const explain::Explanation explanation = explain::Explain(files[0], bytes.view());
  const std::string out = json ? explain::ToJson(explanation) : explain::ToText(explanation);
  std::fwrite(out.data(), 1, out.size(), stdout);
  if (std::fflush(stdout) != 0) {
    std::fprintf(stderr, "tambril-explain: cannot write the output\n");
    return kBadUsage;
  }
  return explanation.both_answer() ? kBothAnswer : kNotBoth;
}
