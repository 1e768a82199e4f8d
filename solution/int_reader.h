// Reading decimal integers from the task input file, the way "%d" reads them.
//
// One reader serves the whole process: ReaderAttach gives it a file
// descriptor, and every read then takes the next characters of that file.
// The file is read with read(2) in blocks of kReaderBlock bytes into a static
// buffer; nothing is allocated. A read error counts as the end of the input.
//
// ReadInt, the "%d" contract:
//   - skip white space (space, \t, \n, \v, \f, \r);
//   - the input ends there: return EOF, target unchanged;
//   - an optional sign and at least one decimal digit follow: consume them
//     and store the value, returning 1. A value beyond the 32-bit range is
//     stored as INT_MAX or INT_MIN; every digit is consumed all the same;
//   - anything else: return 0, target unchanged, and nothing beyond the
//     white space consumed, not even a sign (a lone "-" at the end of the
//     file stays unread, so it is never mistaken for the end of the input).
// ReadIntPair, the "%d %d" contract: ReadInt into x; when that delivered,
// ReadInt into y. Returns the number of values delivered, or EOF when the
// input ended before x.
#pragma once

namespace solution {

inline constexpr int kReaderBlock = 1 << 16;

// Starts reading `fd` from its current position; a negative `fd` reads as an
// empty input. The reader does not close it.
void ReaderAttach(int fd);

int ReadInt(int* target);
int ReadIntPair(int* x, int* y);

// Up to `want` pairs read at once where that is plain: each pair as two
// numbers of 1 to 7 digits without a sign, after white space and followed by
// white space, in bytes already buffered. Returns how many were read (0 to
// `want`); every one is what ReadIntPair would have delivered, with the same
// bytes consumed, and the next read goes on after the last.
int ReadPlainPairs(int want, int* x, int* y);

}  // namespace solution
