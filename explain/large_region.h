// The address space behind the program's operator new for large blocks
// (large_blocks.cpp), taken from the host once: large_region_posix.cpp on
// POSIX hosts, large_region_windows.cpp on Windows; CMake picks one.
#pragma once

#include <cstddef>

namespace explain {

// `size` bytes of zero-filled memory that nothing else uses and that is never
// handed back, aligned to 64 bytes at least; nullptr when the host refuses.
// Pages the program never touches should cost nothing.
unsigned char* ReserveLargeRegion(std::size_t size) noexcept;

}  // namespace explain
