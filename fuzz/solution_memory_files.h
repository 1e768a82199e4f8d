// The solver's task files in memory, for running it in-process.
//
// The fuzz target's link hands the solver's calls of open, read, write, close
// and fstatat to this module (-Wl,--wrap): the names tambril.dat and
// tambril.sol are two files held here, standard output and standard error are
// collected while a run lasts, and every other file, and every call outside a
// run, goes on to the C library as it would. Both names always exist, as in a
// directory where an earlier run left tambril.sol, so the case-insensitive
// lookup takes them as spelled and never lists the real directory.
#pragma once

#include <cstddef>
#include <string>

namespace memory_files {

// Before a run: tambril.dat holds these bytes, tambril.sol is empty, nothing
// is open and nothing has been collected.
void start_run(const unsigned char* input, std::size_t size);

// After a run: what the process end would have closed is closed, and the
// standard channels go back to the C library.
void end_run();

const std::string& output();            // tambril.sol
const std::string& standard_output();   // collected during the run
const std::string& standard_error();    // collected during the run
bool output_truncated();                 // tambril.sol was opened with O_TRUNC

}  // namespace memory_files
