// Where something stands in the input file, in the words of a person who
// opens it in an editor: a line number, and the characters found there.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace explain {

// The 1-based line of the byte at `at`. A line ends at LF, at CR, or at CR LF.
// At the end of the file: the line of the last byte (line 1 in an empty file).
int LineOf(std::string_view text, std::size_t at);

// The characters from `at` up to the next white space, at most a few dozen,
// with control and non-ASCII bytes written as \xHH; "the end of the file"
// when nothing is there.
std::string Excerpt(std::string_view text, std::size_t at);

}  // namespace explain
