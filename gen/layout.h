// How a task's numbers are laid out in the file. The first group is read the
// same by solution and tambril; the second is read differently, because
// tambril skips the rest of the line after N, after M and after each edge,
// and stops at a Ctrl-Z byte, while solution reads numbers alone.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "task.h"

namespace gen {

enum class Layout {
  // Read the same by both programs.
  kCanonical,   // N, the marks, M, one edge a line; lines end with LF
  kCrLf,        // the same with CR LF line ends
  kCr,          // the same with CR line ends
  kSpaces,      // extra blanks, tabs and blank lines between the numbers
  kMarksLines,  // the marks ten a line
  kSplitEdges,  // each edge's two ends on two lines
  kZeros,       // every number with leading zeros (007)
  kPlus,        // every number with a plus sign (+7)
  // Read differently.
  kOneLine,        // every number on one line: tambril reads N alone
  kMarksAfterN,    // the marks on N's line: tambril skips them
  kEdgeOnMLine,    // the first edge on M's line: tambril skips it
  kTwoEdgesALine,  // two edges a line: tambril skips every second one
  kCtrlZ,          // a Ctrl-Z byte after the last line: tambril stops there, solution rejects it
};

struct LayoutName {
  Layout layout;
  const char* name;
  bool same_reading;
};

const std::vector<LayoutName>& Layouts();
std::vector<std::string> LayoutNames(bool same_reading_only);
Layout LayoutNamed(const std::string& name);

// Takes the file's bytes a block at a time; false when they could not be written.
using Sink = std::function<bool(std::string_view)>;

// Hands the file's bytes to `sink` in one block (the largest file is a few
// MiB); false when the sink fails.
// `seed` drives the choice of extra white space alone, so the graph does not
// depend on the layout.
bool WriteTask(const Task& task, Layout layout, std::uint64_t seed, const Sink& sink);

}  // namespace gen
