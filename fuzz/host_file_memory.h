// A host for the text-file layer that serves one file from memory, so the
// reading can be fuzzed without touching the disk.
#pragma once

#include <cstddef>

namespace memory_host {

// The bytes that the next file opened for reading holds.
void set_file(const unsigned char* data, std::size_t size);

// How many bytes of the file have been handed to the reader so far.
std::size_t handed_out();

}  // namespace memory_host
