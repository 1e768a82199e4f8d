// A program run as a filter: started by name from PATH with a fixed argument
// list (no shell ever sees it), fed `input` on its standard input, its
// standard output and standard error taken whole.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace explain {

struct FilterRun {
  bool started = false;
  bool missing = false;    // not found on PATH, or the host starts no programs
  bool finished = false;   // ended by itself with an exit status, within the time
  int exit_status = -1;
  std::string output;      // its standard output, up to kFilterOutputLimit bytes
  std::string errors;      // the start of its standard error
  std::string reason;      // why it did not start or finish, for a person ("not installed")
};

inline constexpr std::size_t kFilterOutputLimit = 8 << 20;
inline constexpr int kFilterSeconds = 30;

// `arguments[0]` is the program's name, looked up on PATH. A run that takes
// longer than kFilterSeconds, or writes more than kFilterOutputLimit, is
// stopped and counts as not finished.
FilterRun RunFilter(const std::vector<std::string>& arguments, std::string_view input);

}  // namespace explain
