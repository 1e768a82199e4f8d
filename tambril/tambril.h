// The main program TAMBRIL: loads TAMBRIL.DAT into the adjacency matrix, runs
// the marking rule step by step until a stored state recurs, and writes the
// largest count of marks seen from step 1 on into TAMBRIL.SOL.
//
// Every file operation is followed by IOCHECK, and every narrowing store and
// every table index by a range test, so a bad input ends in a numbered
// run-time error from inside TAMBRIL (or SUM). TAMBRIL.SOL is created only
// after the loop: a run that stops earlier leaves it as it was. The caller
// registers the main program's CallLevel before TAMBRIL and ends the process
// with DO_EXIT after it returns.
#pragma once

#include <cstdint>

#include "text_file.h"

constexpr unsigned kMaxVertices = 2000;
// 64-bit words of one matrix row or vertex set: bit v stands for vertex v.
constexpr unsigned kRowWords = (kMaxVertices + 1 + 63) / 64;

// The adjacency matrix, rows and columns 1..2000, one bit per entry. The first
// write to a page, and even the first read of one, costs a page fault, so the
// matrix is laid out to touch few pages where rows have their neighbours
// among few columns (a path, a dense block): word k of every row lies in
// plane k, and a row's words are kMaxVertices apart; USED tells which words
// of a row have ever been written, and only those are read.
struct TA1 {
  std::uint64_t PLANE[kRowWords][kMaxVertices];
  std::uint32_t USED[kMaxVertices];  // bit k: word k of the row was written
  static_assert(kRowWords <= 32);

  std::uint64_t word(unsigned i, unsigned k) const { return PLANE[k][i - 1]; }
  std::uint32_t used_words(unsigned i) const { return USED[i - 1]; }
  void set(unsigned i, unsigned j) {
    PLANE[j / 64][i - 1] |= std::uint64_t{1} << (j % 64);
    USED[i - 1] |= std::uint32_t{1} << (j / 64);
  }
};

// One byte per vertex, 1..2000.
struct TA2 {
  std::uint8_t AT[kMaxVertices];

  std::uint8_t& operator[](unsigned i) { return AT[i - 1]; }
  std::uint8_t operator[](unsigned i) const { return AT[i - 1]; }
};

extern const char IFS[];  // "TAMBRIL.DAT"
extern const char OFS[];  // "TAMBRIL.SOL"
extern TEXT F;

extern std::uint16_t N;  // vertex count
extern std::int32_t M;   // edge count
extern TA1 A;            // A[I,J]: an edge joins I and J (I != J)
extern TA2 Q;            // the current marks
extern TA2 Y;            // the marks before the current step
extern TA2 X;            // the state stored after step 3; zero before
extern std::uint16_t I, J;
extern std::int32_t C;
extern std::uint16_t R;  // the largest count after a step
extern std::uint16_t W;  // steps done, modulo 65536

// Nothing here throws: a failure ends the process. Declared so, the callers
// that hold a CallLevel need no unwinding code, and the program no C++
// run-time library.

// Q[1] + ... + Q[N]; a partial total above 65535 is run-time error 201.
[[gnu::nothrow]] std::uint16_t SUM();
// Q[1..N] equals X[1..N].
[[gnu::nothrow]] bool GETINF();
// Some J in 1..N other than I with A[I,J] and Y[J] = 1.
[[gnu::nothrow]] bool FOUND(std::uint16_t I);

[[gnu::nothrow]] void TAMBRIL();

#ifdef FUZZ_IN_PROCESS
// Only in a build that runs the program in-process (see tambril.cpp).
void TAMBRIL_RESET();
#endif
