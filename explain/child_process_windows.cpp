// The Windows build starts no other program: its drawings say so.
#include "child_process.h"

namespace explain {

FilterRun RunFilter(const std::vector<std::string>&, std::string_view) {
  FilterRun run;
  run.missing = true;
  run.reason = "not available on Windows";
  return run;
}

}  // namespace explain
