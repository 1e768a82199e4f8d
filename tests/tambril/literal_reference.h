// TAMBRIL taken literally: the loading and the step loop transcribed statement
// by statement over a byte matrix, with W wrapping at 65536.
//
// It reads only the plain forms that the test generators write: tokens of
// decimal digits with an optional sign, separated by blanks and line feeds.
// Any other token is refused as a malformed number (106), which is also what
// the program does with the letters and stray signs that the generators use.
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
Outcome run(const std::string& input, std::uint32_t step_limit = 1u << 20);

}  // namespace literal
