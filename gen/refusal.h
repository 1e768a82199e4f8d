// Arguments that cannot make a file of the kind asked are refused: the reason
// goes to standard error, nothing to standard output, and the exit status is 2.
#pragma once

#include <string>

namespace gen {

struct Refusal {
  std::string reason;
};

[[noreturn]] inline void Refuse(std::string reason) { throw Refusal{std::move(reason)}; }

}  // namespace gen
