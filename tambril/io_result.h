// The I/O result: the error number that the last failing file operation left.
//
// Set only through ERRNO2INOUTRES or by the operations that fail with a
// number of their own (101, 106); read and cleared only by IOCHECK. While it
// is non-zero every file operation does nothing.
#pragma once

#include <cstdint>

extern std::uint16_t INOUTRES;

// Host error number (errno) to I/O result: the causes that the program's
// callers know by number (missing file 2, missing path 3, too many open files
// 4, access denied 5, write-protected medium 150, data error 154) get those
// numbers; any other error number is passed on in its low 16 bits.
[[gnu::nothrow]] std::uint16_t ERRNO2INOUTRES(int host_error);
