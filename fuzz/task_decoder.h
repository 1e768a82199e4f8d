// Fuzzer bytes to task input files, for the whole-program targets.
//
// The first byte picks the mode. Even: the rest is the file itself, byte for
// byte (the plain mode, so that nothing the decoder cannot express is out of
// reach). Odd: the rest is read as a stream of choices that build a task and
// a layout, which are rendered to the file:
//
//   tambril_task   N up to 12, or N from 258 up whose fixed marks sum to near
//                  65535 with a few marks of 0 or 1 among them; marks 0..255,
//                  now and then out of range or malformed; edges with loops,
//                  repeated pairs and ends above N up to 2000; an M that may
//                  overstate or understate the edges.
//   solution_task  N up to 40 or one of the bounds 0, 1, 2000, 2001; a valid
//                  task, or one damaged the ways a file gets damaged: a value
//                  out of range, a number missing or extra, a repeated pair in
//                  either order, a loop, junk after the last edge, a token
//                  that is no number, a truncated end.
//
// Layouts: separators of every code 0..32, LF, CR LF or CR line ends, line
// ends put across the 256-character boundaries of tambril's buffer, every
// number form tambril reads (sign, leading zeros, tokens longer than 255
// characters, $, 0x, %, &), code 26, text after a number on its line.
//
// Every choice reads bytes only while there are any, and a used-up stream
// chooses 0 from then on, so every input decodes, and the file stays small
// enough for any harness to hold.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace task_decoder {

struct Decoded {
  std::string file;
  // The file holds a valid task in the line layout that both programs read
  // alike: N alone on its line, M alone on its line after the marks, one
  // edge alone on each line, numbers both readers take the same, no code 26.
  // Only the structured mode sets it.
  bool same_task_for_both = false;
};

Decoded tambril_task(const std::uint8_t* data, std::size_t size);
Decoded solution_task(const std::uint8_t* data, std::size_t size);

}  // namespace task_decoder
