// The validating solver's steps and its global tables.
//
// Every table is static, sized for the task's limits and indexed from 1 (entry
// 0 is never used). Marks, counts and per-component tables are 32-bit
// integers; the edge records and `used` are packed (see below). Nothing is
// allocated while the program runs.
#include "Solution.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "assertion_report.h"
#include "case_insensitive_name.h"
#include "huge_pages.h"
#include "int_reader.h"
#include "process_end.h"

using solution::Check;

namespace {

constexpr int kVertexTable = 2005;  // per-vertex and per-component tables
constexpr int kMaxVertices = 2000;
constexpr int kMaxEdges = 200000;
constexpr int kRecords = 2 * kMaxEdges;  // every edge is listed at both ends
constexpr int kUsedBits = 2048;          // one row of `used`, at least kVertexTable bits
constexpr int kUsedWords = kUsedBits / 64;

// An edge record packed into 32 bits: the neighbour `to` (at most 2000, 11
// bits) and the number of the `next` record of the same list (at most 400000,
// 19 bits; 0 ends the list).
using Record = std::uint32_t;
constexpr int kToBits = 11;
constexpr Record kToMask = (Record{1} << kToBits) - 1;
static_assert(kMaxVertices <= kToMask && kRecords < (1 << (32 - kToBits)));

Record MakeRecord(int to, int next) { return static_cast<Record>(to) | static_cast<Record>(next) << kToBits; }
int To(Record record) { return static_cast<int>(record & kToMask); }

// All tables, in one block that huge pages can back (see huge_pages.h); the
// names below refer into it.
struct alignas(solution::kHugePage) Tables {
  Record p[kRecords + 1];
  std::uint64_t used[kVertexTable][kUsedWords];
  std::uint16_t runs[kRecords];
  int run_start[kVertexTable + 1];
  int run_fill[kVertexTable];
  int b[kVertexTable];
  int a[kVertexTable];
  int comp[kVertexTable];
  int col[kVertexTable];
  int num[kVertexTable][2];
  int u[kVertexTable][2];
  int collision[kVertexTable];
};
Tables tables;

int n;                               // vertex count
int m;                               // edge count
auto& b = tables.b;                  // mark of each vertex as read
auto& a = tables.a;                  // first record of each vertex's list, 0 when empty
auto& p = tables.p;                  // edge records, numbered from 1
int pn;                              // records in use
auto& used = tables.used;            // bit y of row x: the pair x, y was read

// Every adjacency list copied in list order into one run, so that Dfs reads
// consecutive entries instead of chasing `next` across all of `p`.
auto& runs = tables.runs;
auto& run_start = tables.run_start;  // the run of v: runs[run_start[v], run_start[v + 1])
auto& run_fill = tables.run_fill;    // next free entry of each run while they are filled

auto& comp = tables.comp;            // component of each vertex, 0 while unvisited
auto& col = tables.col;              // colour of each vertex, 0 or 1
auto& num = tables.num;              // vertices of each colour per component
auto& u = tables.u;                  // OR of the marks of each colour per component
auto& collision = tables.collision;  // 1 when an edge joins two vertices of one colour
int ncomp;                           // components found so far
int res;                             // the answer
int r1;                              // marked vertices on which even steps settle
int r2;                              // marked vertices on which odd steps settle

int input_file = -1;
int output_file = -1;
int output_error = 0;  // errno of a failed creation of the output file

}  // namespace

#ifdef FUZZ_IN_PROCESS
// A fresh process's state, for a harness that runs Init..Out over and over in
// one process. Init clears the tables that Solve reads; this puts back the
// rest that a run may read before it writes: n and m stay as they are when
// their read delivers nothing, output_error is only ever set. Every table or
// variable above that a run writes and a later run could read before writing
// it must be reset here or in Init.
void ResetForNextRun() {
  n = 0;
  m = 0;
  output_error = 0;
}
#endif

namespace {

// Where the C run-time has file modes (Windows), the input is read in binary
// mode, its bytes as they are (a code 26 is no end of file there), and the
// output is written in text mode, which ends the line with CR LF. Elsewhere
// the line end is written as CR LF here.
#ifdef O_BINARY
constexpr int kInputMode = O_BINARY;
constexpr int kOutputMode = O_TEXT;
constexpr char kLineEnd[] = "\n";
#else
constexpr int kInputMode = 0;
constexpr int kOutputMode = 0;
constexpr char kLineEnd[] = "\r\n";
#endif

constexpr char kInputName[] = "tambril.dat";
constexpr char kOutputName[] = "tambril.sol";

bool Used(int x, int y) { return (used[x][y >> 6] >> (y & 63)) & 1; }

void SetUsed(int x, int y) { used[x][y >> 6] |= std::uint64_t{1} << (y & 63); }

// Adds `to` at the head of `from`'s list.
void AddRecord(int from, int to) {
  ++pn;
  p[pn] = MakeRecord(to, a[from]);
  a[from] = pn;
}

// The vertex in whose list record `r` stands. Every edge makes two records in
// a row, the first in the list of one end (leading to the other end) and the
// second in the list of the other end: so the owner of a record is where its
// partner leads.
int Owner(int r) { return To(p[r % 2 == 1 ? r + 1 : r - 1]); }

// Fills `runs` and `run_start` from the lists. Each list holds its vertex's
// records from the highest number down (every record goes to the head of its
// list, and records are numbered in the order they are made), so one pass
// over the records from `pn` down hands every list its entries in list order,
// reading `p` in one sweep instead of jumping along `next` from miss to miss.
void LayOutRuns() {
  std::fill(run_fill, run_fill + kVertexTable, 0);
  for (int r = 1; r <= pn; ++r) ++run_fill[To(p[r])];  // a vertex is led to once per record of its list
  run_start[1] = 0;
  for (int v = 1; v <= n; ++v) {
    run_start[v + 1] = run_start[v] + run_fill[v];
    run_fill[v] = run_start[v];
  }
  for (int r = pn; r >= 1; --r) runs[run_fill[Owner(r)]++] = static_cast<std::uint16_t>(To(p[r]));
}

void Dfs(int v, int c) {
  comp[v] = ncomp;
  col[v] = c;
  ++num[ncomp][c];
  // The colour test also runs for the edge back to the parent, which always
  // agrees. Its outcome is gathered without a branch: in a component with odd
  // cycles it is a coin toss that a branch would mispredict half the time.
  int clash = 0;
  for (int r = run_start[v]; r < run_start[v + 1]; ++r) {
    const int w = runs[r];
    if (comp[w] == 0) Dfs(w, 1 - c);
    clash |= col[w] ^ (1 - c);
  }
  if (clash != 0) collision[ncomp] = 1;
}

// 0 when every byte was taken, else the errno of the failure.
int WriteAll(int fd, const char* bytes, std::size_t count) {
  while (count > 0) {
    const ssize_t taken = write(fd, bytes, count);
    if (taken > 0) {
      bytes += taken;
      count -= static_cast<std::size_t>(taken);
    } else if (taken < 0 && errno == EINTR) {
      continue;
    } else {
      // A write that takes nothing without an error means the device is full.
      return taken < 0 ? errno : ENOSPC;
    }
  }
  return 0;
}

[[noreturn]] void FailToWrite(int error) {
  char message[256];
  char* end = message;
  char* const last = message + sizeof message - 1;  // room for the newline
  const char* parts[] = {"cannot write ", kOutputName, ": ", std::strerror(error)};
  for (const char* part : parts) {
    const std::size_t length = std::min(std::strlen(part), static_cast<std::size_t>(last - end));
    std::memcpy(end, part, length);
    end += length;
  }
  *end++ = '\n';
  WriteAll(STDERR_FILENO, message, static_cast<std::size_t>(end - message));
  solution::EndProcess(1);
}

}  // namespace

void Init() {
  char name[platform::kMaxResolvedName + 1];
  input_file = open(platform::resolve_case_insensitive(kInputName, name), O_RDONLY | kInputMode);
  // A missing or unreadable input reads as empty and fails the first check.
  solution::ReaderAttach(input_file);

  // Created before any input is read, so a failed check leaves it empty.
  output_file = open(platform::resolve_case_insensitive(kOutputName, name),
                     O_WRONLY | O_CREAT | O_TRUNC | kOutputMode, 0666);
  if (output_file < 0) output_error = errno;

  solution::AdviseHugePages(&tables, sizeof tables);
  std::memset(a, 0, sizeof a);
  std::memset(comp, 0, sizeof comp);
  std::memset(col, 0, sizeof col);
  std::memset(collision, 0, sizeof collision);
  std::memset(num, 0, sizeof num);
  std::memset(u, 0, sizeof u);
  std::memset(used, 0, sizeof used);
}

void Inp() {
  using namespace solution;
  int x = 0;
  int y = 0;

  ReadInt(&n);
  Check((n >= 1) && (n <= kMaxVertices), kVertexCount);
  for (int i = 1; i <= n; ++i) {
    Check(ReadInt(b + i) == 1, kMarkPresent);
    Check((b[i] == 0) || (b[i] == 1), kMarkValue);
  }

  // An edge count that is not there reads as no edges; anything else that is
  // not a number is left for the final check.
  ReadInt(&m);
  Check((m >= 0) && (m <= kMaxEdges), kEdgeCount);

  pn = 0;
  for (int i = 1; i <= m; ++i) {
    Check(ReadIntPair(&x, &y) == 2, kEdgePresent);
    Check((x >= 1) && (x <= n), kFirstEnd);
    Check((y >= 1) && (y <= n), kSecondEnd);
    Check(x != y, kNoLoop);
    Check((!Used(x, y)) && (!Used(y, x)), kNoRepeat);
    SetUsed(x, y);
    SetUsed(y, x);
    AddRecord(x, y);
    AddRecord(y, x);
  }

  Check(ReadInt(&x) == EOF, kNothingAfter);
}

void Solve() {
  LayOutRuns();
  ncomp = 0;
  for (int i = 1; i <= n; ++i) {
    if (comp[i] == 0) {
      ++ncomp;
      Dfs(i, 0);
    }
  }

  res = 0;
  r1 = 0;
  r2 = 0;
  for (int i = 1; i <= n; ++i) res += b[i];
  for (int i = 1; i <= n; ++i) u[comp[i]][col[i]] |= b[i];

  for (int k = 1; k <= ncomp; ++k) {
    const int s = num[k][0] + num[k][1];
    if (s <= 1) continue;                        // a vertex without edges
    if (u[k][0] == 0 && u[k][1] == 0) continue;  // nothing marked
    if ((u[k][0] != 0 && u[k][1] != 0) || collision[k] != 0) {
      // Walks of both parities reach every vertex.
      r1 += s;
      r2 += s;
    } else {
      // Properly coloured, marks in one class only: the steps alternate.
      const int c = u[k][0] != 0 ? 0 : 1;
      r1 += num[k][c];
      r2 += num[k][1 - c];
    }
  }

  if (r1 > res) res = r1;
  if (r2 > res) res = r2;
}

void Out() {
  char line[16];
  char* end = std::to_chars(line, line + sizeof line - sizeof kLineEnd, res).ptr;
  end = std::copy(kLineEnd, kLineEnd + sizeof kLineEnd - 1, end);

  int error = output_error;
  if (output_file >= 0) {
    error = WriteAll(output_file, line, static_cast<std::size_t>(end - line));
    if (close(output_file) != 0 && error == 0) error = errno;
  }
  if (error != 0) FailToWrite(error);
  solution::EndProcess(0);
}
