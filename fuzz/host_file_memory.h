// A host for the text-file layer that keeps its files in memory, so the
// reading, and the whole program, can be fuzzed without touching the disk.
//
// Every file opened for reading holds the bytes given to set_file; a file
// opened for writing is created (or emptied) in memory; what goes to the
// standard channels is collected. Ending the process ends the current
// in-process run (run_end.h), and aborts outside one.
#pragma once

#include <cstddef>
#include <string>

namespace memory_host {

// The bytes that the next file opened for reading holds; also forgets the
// written file and what the standard channels collected.
void set_file(const unsigned char* data, std::size_t size);

// How many bytes of the file have been handed to the reader so far.
std::size_t handed_out();

// Whether a file was opened for writing since set_file, and what it holds.
bool written_file_exists();
const std::string& written_file();

const std::string& standard_output();
const std::string& standard_error();

}  // namespace memory_host
