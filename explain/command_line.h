// tambril-explain's arguments: which input, and which forms go where.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace explain {

inline constexpr char kUsage[] =
    "usage: tambril-explain [--json] [--dot FILE [--step K]] [--svg FILE] [--html FILE] [--picture FILE] INPUT";

struct Options {
  bool help = false;
  bool json = false;
  std::string input;
  // Each names a file to write, "-" standard output instead of the account.
  std::optional<std::string> dot, svg, html, picture;
  std::int64_t step = 0;  // the step whose marks --dot shows
  bool account_on_standard_output() const { return dot != "-" && svg != "-" && html != "-" && picture != "-"; }
};

// False with a one-line reason on bad usage.
bool ParseCommandLine(int argc, const char* const* argv, Options* options, std::string* reason);

}  // namespace explain
