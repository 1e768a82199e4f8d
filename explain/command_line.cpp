/*
 * Turns the arguments into an Options in one pass from left to right, then checks the rules that
 * join several of them. The text after --step is kept aside until the pass is over, so --step may
 * stand before or after --dot. The first broken rule ends the work with a one-line reason; fields
 * filled in by then keep their values, so the Options is complete only after a true return.
 */
#include "command_line.h"

#include <cstdint>
#include <limits>
#include <vector>

#include "concat.h"

namespace explain {
namespace {

// A step as a plain decimal number, 0 up to the largest int64.
bool ReadStep(const std::string& text, std::int64_t* step, std::string* reason) {
  const bool negative = !text.empty() && text[0] == '-';
  const std::string digits = negative ? text.substr(1) : text;
  // Only digits may follow the optional minus: "+5" and "1e3" are refused, and a lone "-" leaves
  // nothing and is refused too.
  if (digits.empty() || digits.find_first_not_of("0123456789") != std::string::npos) {
    *reason = Cat("--step needs a whole number, not \"", text, "\"");
    return false;
  }
  // "-0" and "-000" pass and count as step 0; "-1" does not.
  if (negative && digits.find_first_not_of('0') != std::string::npos) {
    *reason = Cat("--step ", text, ": a step is 0 or more");
    return false;
  }
  constexpr std::int64_t kLargest = std::numeric_limits<std::int64_t>::max();
  std::int64_t value = 0;
  for (const char c : digits) {
    const int digit = c - '0';
    // Tested before multiplying, because signed overflow is undefined. With 922337203685477580
    // read so far, a final 7 just fits, while a final 8 lowers the bound to 922337203685477579 and
    // is refused.
    if (value > (kLargest - digit) / 10) {
      *reason = Cat("--step ", text, " is beyond the largest step it can compute, ", kLargest);
      return false;
    }
    value = 10 * value + digit;
  }
  *step = negative ? 0 : value;
  return true;
}

}  // namespace

bool ParseCommandLine(int argc, const char* const* argv, Options* options, std::string* reason) {
  std::vector<std::string> inputs;
  std::optional<std::string> step;
  bool options_end = false;
  for (int i = 1; i < argc; ++i) {
    const std::string argument = argv[i];
    // Stays null for flags and inputs; otherwise it points at the slot that the next argument
    // fills.
    std::optional<std::string>* value_of = nullptr;
    if (!options_end && argument == "--json") {
      options->json = true;
    } else if (!options_end && argument == "--help") {
      options->help = true;
      // Later arguments are not read and the checks below are skipped, so `input` may be empty
      // when `help` is set.
      return true;
    } else if (!options_end && argument == "--") {
      options_end = true;
    } else if (!options_end && argument == "--dot") {
      value_of = &options->dot;
    } else if (!options_end && argument == "--svg") {
      value_of = &options->svg;
    } else if (!options_end && argument == "--html") {
      value_of = &options->html;
    } else if (!options_end && argument == "--picture") {
      value_of = &options->picture;
    } else if (!options_end && argument == "--step") {
      value_of = &step;
    } else if (!options_end && argument.size() > 1 && argument[0] == '-') {
      *reason = Cat("unknown option ", argument, " (", kUsage, ")");
      return false;
    } else {
      // A lone "-" lands here as well, being too short for an option, and so does everything after
      // the first "--".
      inputs.push_back(argument);
    }
    if (value_of == nullptr) continue;
    // The value is the next argument, whatever it looks like: "-" for
    // standard output, "-1" for a step that is then refused as negative.
    if (value_of->has_value()) {
      *reason = Cat(argument, " given twice");
      return false;
    }
    if (i + 1 == argc || std::string_view(argv[i + 1]).empty()) {
      *reason = Cat(argument, argument == "--step" ? " needs a step number" : " needs a file name", " (", kUsage, ")");
      return false;
    }
    *value_of = argv[++i];
  }
  if (step.has_value()) {
    if (!options->dot.has_value()) {
      *reason = "--step goes with --dot: the other forms show every step";
      return false;
    }
    if (!ReadStep(*step, &options->step, reason)) return false;
  }
  // An absent form compares unequal to "-", so this counts the forms sent to standard output. One
  // is allowed, unless --json claims the same stream.
  const int to_standard_output =
      (options->dot == "-") + (options->svg == "-") + (options->html == "-") + (options->picture == "-");
  if (to_standard_output > 1 || (to_standard_output == 1 && options->json)) {
    *reason = "only one form can go to standard output";
    return false;
  }
  if (inputs.empty()) {
    *reason = Cat("no input file (", kUsage, ")");
    return false;
  }
  if (inputs.size() > 1) {
    *reason = Cat("one file at a time, not ", inputs.size(), " (", kUsage, ")");
    return false;
  }
  options->input = inputs[0];
  return true;
}

}  // namespace explain
