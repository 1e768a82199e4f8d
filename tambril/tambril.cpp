// The main program TAMBRIL: loading, the step loop and the result.
//
// The step loop is exact but not literal. Taken literally, a run whose marks
// still spread after step 3 goes on until the 16-bit step counter W wraps,
// some 65540 steps of N x N matrix reads. Steps 1 to 5 run as written (with
// the matrix packed into bits); a run that gets past step 5 finishes in the
// frontier form below and its end is derived. The answer, the run-time
// errors and the files left behind are those of the literal loop.
#include "tambril.h"

#include <algorithm>
#include <bit>
#include <cstring>

#include "runtime_error.h"

const char IFS[] = "TAMBRIL.DAT";
const char OFS[] = "TAMBRIL.SOL";
TEXT F;

std::uint16_t N;
std::int32_t M;
TA1 A;
TA2 Q;
TA2 Y;
TA2 X;
std::uint16_t I, J;
std::int32_t C;
std::uint16_t R;
std::uint16_t W;

namespace {

// Vertices as bits, laid out like a row of A.
struct VertexSet {
  std::uint64_t word[kRowWords];

  bool operator==(const VertexSet&) const = default;
  void add(unsigned v) { word[v / 64] |= std::uint64_t{1} << (v % 64); }
  unsigned count() const {
    unsigned total = 0;
    for (std::uint64_t w : word) total += bits_in(w);
    return total;
  }

  // Counted by hand: the compiler's popcount would be a call into libgcc_s
  // (no popcount instruction in the baseline instruction set).
  static unsigned bits_in(std::uint64_t w) {
    w -= (w >> 1) & 0x5555555555555555ull;
    w = (w & 0x3333333333333333ull) + ((w >> 2) & 0x3333333333333333ull);
    w = (w + (w >> 4)) & 0x0F0F0F0F0F0F0F0Full;
    return static_cast<unsigned>((w * 0x0101010101010101ull) >> 56);
  }
};

// Y's marks of 1 as bits; rebuilt whenever Q is copied into Y. FOUND reads it.
VertexSet y_ones;

// Vertices 1..N whose mark is 0 or 1, the only ones the rule ever changes.
// A mark from 2 to 255 never changes and never spreads; SUM just adds it.
VertexSet changeable;
// The sum of those fixed marks: every count is this plus the marks of 1.
std::uint32_t fixed_total;

}  // namespace

#ifdef FUZZ_IN_PROCESS
// A fresh process's tables, for a harness that runs the whole program over and
// over in one process. Every table and variable of this module that a run
// writes must be reset here. Only the edge loop writes A, and it numbers the
// edges in C from 1: a run that left C at 0 stored no edge. An edge may name
// any row, so otherwise all of A is cleared.
void TAMBRIL_RESET() {
  ASSIGN(F, "");
  N = 0;
  M = 0;
  if (C != 0) std::memset(&A, 0, sizeof A);
  Q = TA2{};
  Y = TA2{};
  X = TA2{};
  I = 0;
  J = 0;
  C = 0;
  R = 0;
  W = 0;
  y_ones = VertexSet{};
  changeable = VertexSet{};
  fixed_total = 0;
}
#endif

namespace {

VertexSet ones_of(const TA2& marks) {
  VertexSet set{};
  for (unsigned v = 1; v <= N; ++v) {
    if (marks[v] == 1) set.add(v);
  }
  return set;
}

// Writes `ones` into the changeable marks of `marks`; fixed marks stay.
void store_ones(const VertexSet& ones, TA2& marks) {
  for (unsigned v = 1; v <= N; ++v) {
    if ((changeable.word[v / 64] >> (v % 64)) & 1) marks[v] = (ones.word[v / 64] >> (v % 64)) & 1;
  }
}

void load_task() {
  std::uint32_t value;
  ASSIGN(F, IFS);
  RESET(F);
  IOCHECK();

  READ_TEXT_UINT(F, value);
  IOCHECK();
  if (value > 65535) RANGEERROR();
  N = static_cast<std::uint16_t>(value);
  READLN_END(F);
  IOCHECK();

  for (std::uint32_t i = 1; i <= N; ++i) {
    I = static_cast<std::uint16_t>(i);
    READ_TEXT_UINT(F, value);
    IOCHECK();
    if (I < 1 || I > kMaxVertices) RANGEERROR();
    if (value > 255) RANGEERROR();
    Q[I] = static_cast<std::uint8_t>(value);
    READ_END(F);
    IOCHECK();
  }

  READ_TEXT_SINT(F, M);
  IOCHECK();
  READLN_END(F);
  IOCHECK();

  // C runs to M inclusive, M up to 2^31 - 1: count in 64 bits. Plain edge
  // lines are read a batch at a time, and stored as the statements below
  // would store them: none of their checks can fail. Any other line is read
  // by the statements themselves, so that every check stays where it is.
  for (std::int64_t c = 1; c <= M;) {
    constexpr int kBatch = 128;
    std::uint16_t ends_i[kBatch];
    std::uint16_t ends_j[kBatch];
    const int wanted = static_cast<int>(std::min<std::int64_t>(kBatch, M - c + 1));
    const int plain = READ_PLAIN_PAIR_LINES(F, wanted, kMaxVertices, ends_i, ends_j);
    if (plain > 0) {
      for (int k = 0; k < plain; ++k) {
        if (ends_i[k] != ends_j[k]) {
          A.set(ends_i[k], ends_j[k]);
          A.set(ends_j[k], ends_i[k]);
        }
      }
      c += plain;
      C = static_cast<std::int32_t>(c - 1);
      I = ends_i[plain - 1];
      J = ends_j[plain - 1];
      // Fewer than wanted: the next line is one for the statements below.
      if (plain == wanted) continue;
    }

    C = static_cast<std::int32_t>(c);
    READ_TEXT_UINT(F, value);
    IOCHECK();
    if (value > 65535) RANGEERROR();
    I = static_cast<std::uint16_t>(value);
    READ_TEXT_UINT(F, value);
    IOCHECK();
    if (value > 65535) RANGEERROR();
    J = static_cast<std::uint16_t>(value);
    READLN_END(F);
    IOCHECK();
    if (I < 1 || I > kMaxVertices) RANGEERROR();
    if (J < 1 || J > kMaxVertices) RANGEERROR();
    // A loop's diagonal entry is never read by the step rule (the first scan
    // meets it only while Y[I] is 0, FOUND skips it), so it is not stored;
    // every row then holds exactly the neighbours a step may look at.
    if (I != J) {
      A.set(I, J);
      A.set(J, I);
    }
    ++c;
  }

  CLOSE(F);
  IOCHECK();
}

void copy_q_into_y() {
  Y = Q;  // all 2000 entries
  y_ones = ones_of(Y);
}

// Steps 1 to 5 as written. Returns true when the loop ended there; false when
// the state stored after step 3 has not come back by step 5.
bool run_first_steps() {
  W = 0;
  for (;;) {
    copy_q_into_y();
    for (std::uint32_t i = 1; i <= N; ++i) {
      I = static_cast<std::uint16_t>(i);
      // The first scan looks for the same neighbours as FOUND: Y[I] is 0 here,
      // so J = I could not count anyway.
      if (Q[I] == 0 && FOUND(I)) Q[I] = 1;
      if (Q[I] == 1 && !FOUND(I)) Q[I] = 0;
    }
    if (SUM() > R) R = SUM();
    ++W;
    if (W == 3) X = Q;
    if (GETINF() && W != 3) return true;
    if (W == 5) return false;
  }
}

// The rest of a run that is still spreading after step 5.
//
// Write S(t) for the marks of 1 after step t. A vertex in S(t) with t >= 1
// has a neighbour in S(t-1), which gets it back into S(t+2); so from step 1
// on, the marks of each parity only grow: S(t) contains S(t-2). Hence
//   S(t+1) = S(t-1) + the changeable neighbours of S(t) - S(t-2),
// and each vertex enters the frontier S(t) - S(t-2) at most once per parity:
// the whole run costs at most 2N row ORs. Both parities stop growing within
// 2N steps, and once S(t) = S(t-2) the states alternate with period 1 or 2.
//
// Past step 5 the literal loop never meets the state of step 3 again: a
// return at step t would repeat the states with period t - 3, and a parity
// that only grows and repeats is constant, so S(5) would equal S(3). So it
// runs on while W wraps and stores a fresh X at W = 3, after 65539 steps,
// long after the states settled; the next step ends it when the two settled
// states are equal (65540 steps), else the one after (65541 steps). Those
// extra steps only repeat counts already seen, so they are not executed:
// the loop's globals are set as it leaves them.
void finish_spreading() {
  VertexSet two_back = ones_of(X);  // S(3)
  VertexSet one_back = ones_of(Y);  // S(4)
  VertexSet now = ones_of(Q);       // S(5)
  unsigned step = 5;
  while (!(now == two_back)) {
    VertexSet next{};
    for (unsigned w = 0; w < kRowWords; ++w) {
      std::uint64_t frontier = now.word[w] & ~two_back.word[w];
      while (frontier != 0) {
        const unsigned v = w * 64 + static_cast<unsigned>(std::countr_zero(frontier));
        frontier &= frontier - 1;
        for (std::uint32_t words = A.used_words(v); words != 0; words &= words - 1) {
          const unsigned k = static_cast<unsigned>(std::countr_zero(words));
          next.word[k] |= A.word(v, k);
        }
      }
    }
    for (unsigned k = 0; k < kRowWords; ++k) {
      next.word[k] = (next.word[k] & changeable.word[k]) | one_back.word[k];
    }
    ++step;
    const std::uint32_t count = fixed_total + next.count();
    if (count > 65535) {
      // The literal SUM of this step fails: let it, from the state it sees.
      store_ones(next, Q);
      SUM();
    }
    if (count > R) R = static_cast<std::uint16_t>(count);
    two_back = one_back;
    one_back = now;
    now = next;
  }

  const VertexSet& odd = step % 2 == 1 ? now : one_back;
  const VertexSet& even = step % 2 == 1 ? one_back : now;
  const bool period_one = odd == even;
  store_ones(odd, X);   // stored at step 65539
  store_ones(even, Y);  // the state before the last step, 65540 or 65541
  store_ones(odd, Q);   // the last step's state: odd in both cases
  W = period_one ? 4 : 5;
}

void run_steps() {
  fixed_total = 0;
  changeable = VertexSet{};
  for (unsigned v = 1; v <= N; ++v) {
    if (Q[v] <= 1) {
      changeable.add(v);
    } else {
      fixed_total += Q[v];
    }
  }
  if (!run_first_steps()) finish_spreading();
}

void write_answer() {
  ASSIGN(F, OFS);
  REWRITE(F);
  IOCHECK();
  WRITE_TEXT_UINT(0, F, R);
  IOCHECK();
  WRITE_END(F);
  IOCHECK();
  CLOSE(F);
  IOCHECK();
}

}  // namespace

// Its own call level: a total out of range is reported from inside SUM, with
// the return into the main program as one more line of the report.
[[gnu::noinline, gnu::nothrow]] std::uint16_t SUM() {
  CallLevel level(__builtin_return_address(0));
  std::uint16_t total = 0;
  for (unsigned i = 1; i <= N; ++i) {
    const std::uint32_t partial = std::uint32_t{total} + Q[i];
    if (partial > 65535) RANGEERROR();
    total = static_cast<std::uint16_t>(partial);
  }
  return total;
}

[[gnu::nothrow]] bool GETINF() {
  for (unsigned i = 1; i <= N; ++i) {
    if (X[i] != Q[i]) return false;
  }
  return true;
}

// A's rows hold no diagonal entries, so J = I never matches.
[[gnu::nothrow]] bool FOUND(std::uint16_t I) {
  for (std::uint32_t words = A.used_words(I); words != 0; words &= words - 1) {
    const unsigned k = static_cast<unsigned>(std::countr_zero(words));
    if ((A.word(I, k) & y_ones.word[k]) != 0) return true;
  }
  return false;
}

[[gnu::nothrow]] void TAMBRIL() {
  load_task();
  run_steps();
  if (SUM() > R) R = SUM();
  write_answer();
}
