// TAMBRIL taken literally: the loading and the step loop transcribed statement
// by statement over a byte matrix, with W wrapping at 65536.
//
// The file is read flat, as one string, by the reading rules: characters of
// code 32 and below separate numbers, a code 26 ends the data, a token is at
// most 255 characters, the number forms with sign and base prefix, and a line
// ends at LF, CR or CR LF.
#pragma once

#include <cstdint>
#include <string>

namespace literal {

struct Outcome {
  bool gave_up = false;  // the loop needed more steps than allowed
  unsigned error = 0;    // run-time error number; 0 after a normal end
  bool in_sum = false;   // the error was raised inside SUM
  unsigned answer = 0;   // R after a normal end
  std::uint32_t steps = 0;
};

// Runs the whole program on the bytes of TAMBRIL.DAT. After `step_limit`
// steps the loop gives up (the literal wrap takes more than 65536 steps).
//
// With `skip_repeats`, once the marks after a step equal those after an
// earlier step the loop is not stepped on: it is deterministic, so from there
// the marks only go round that cycle, no count is new and no SUM can fail,
// and only W changes until the end test holds or W = 3 stores a new X. Those
// two events are computed from the cycle, and `steps` is what the loop would
// have counted.
Outcome run(const std::string& input, std::uint32_t step_limit = 1u << 20, bool skip_repeats = false);

}  // namespace literal
