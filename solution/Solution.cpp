// The validating solver's steps and its global tables.
//
// Every table is static, sized for the task's limits and indexed from 1 (entry
// 0 is never used). Marks, counts and per-component tables are 32-bit
// integers; `used` is packed (see below). Nothing is allocated while the
// program runs.
//
// The colouring is exact but not literal: the components and their colour
// classes are gathered in a forest as the edges are read (component_forest.h),
// not by a depth-first search after the input. The answer depends on nothing
// else, so it is the same. Solve names the colours as the search would: the
// smallest vertex of each component has colour 0.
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
#include "component_forest.h"
#include "huge_pages.h"
#include "int_reader.h"
#include "process_end.h"

using solution::Check;

namespace {

constexpr int kVertexTable = 2005;  // per-vertex and per-component tables
constexpr int kMaxVertices = 2000;
constexpr int kMaxEdges = 200000;

// `used` keeps one bit per unordered pair lo < hi of vertices, at
// PairBit(lo, hi): the row of hi holds the pairs with the smaller ends 1..hi-1.
// Both orders of a pair are set together, so one bit answers for both. The
// rows go on to kUsedRows - 1, past the vertices, so that any two numbers
// below kUsedRows name a bit inside the table (see UsedBit).
constexpr unsigned PairBit(unsigned lo, unsigned hi) { return hi * (hi - 1) / 2 + lo; }
constexpr unsigned kUsedRows = 2048;
constexpr int kUsedWords = static_cast<int>(PairBit(kUsedRows - 1, kUsedRows - 1) / 64 + 1);
static_assert(kMaxVertices < kUsedRows);

// All tables, in one block that a huge page can back (see huge_pages.h); the
// names below refer into it.
struct alignas(solution::kHugePage) Tables {
  std::uint64_t used[kUsedWords];
  int root_comp[kVertexTable];            // at a root: its component number, while Solve runs
  int root_colour[kVertexTable];          // at a root: the colour that it gets
  int b[kVertexTable];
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
auto& used = tables.used;            // bit PairBit(x, y) for x < y: the pair x, y was read
auto& root_comp = tables.root_comp;
auto& root_colour = tables.root_colour;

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

// The bit of the pair x, y in `used`, for any two numbers: taken modulo
// kUsedRows, which leaves vertex numbers as they are, they name a bit inside
// the table even for an edge that its checks will refuse.
unsigned UsedBit(int x, int y) {
  const unsigned a = static_cast<unsigned>(x) % kUsedRows;
  const unsigned b = static_cast<unsigned>(y) % kUsedRows;
  return PairBit(std::min(a, b), std::max(a, b));
}

// Marks the pair at `bit` as read; true when it already was.
bool TestAndSetUsed(unsigned bit) {
  std::uint64_t& word = used[bit / 64];
  const std::uint64_t mask = std::uint64_t{1} << (bit % 64);
  const bool was = (word & mask) != 0;
  word |= mask;
  return was;
}

// Edges are read in batches, so that the words of `used` that a batch will
// test are on their way from memory while the rest of it is read.
constexpr int kEdgeBatch = 16;

struct EdgeBatch {
  int count;  // edges read in full
  int x[kEdgeBatch];
  int y[kEdgeBatch];
  unsigned bit[kEdgeBatch];  // UsedBit of each
};

// Reads up to `want` edges, stopping after the first read that does not
// deliver two values; returns what the last read returned.
int ReadEdgeBatch(int want, EdgeBatch& batch) {
  int read = 2;
  batch.count = 0;
  while (batch.count < want) {
    batch.count += solution::ReadPlainPairs(want - batch.count, batch.x + batch.count, batch.y + batch.count);
    if (batch.count == want) break;
    read = solution::ReadIntPair(batch.x + batch.count, batch.y + batch.count);
    if (read != 2) break;
    ++batch.count;
  }
  for (int k = 0; k < batch.count; ++k) {
    batch.bit[k] = UsedBit(batch.x[k], batch.y[k]);
    __builtin_prefetch(&used[batch.bit[k] / 64], 1);
  }
  return read;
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
  std::memset(comp, 0, sizeof comp);
  std::memset(col, 0, sizeof col);
  std::memset(collision, 0, sizeof collision);
  std::memset(num, 0, sizeof num);
  std::memset(u, 0, sizeof u);
  std::memset(used, 0, sizeof used);
  std::memset(root_comp, 0, sizeof root_comp);
  solution::ClearForest();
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

  // The edges come in batches: a batch is read first, the words of `used`
  // that it will test are fetched meanwhile, and then its edges are checked
  // and taken in file order. An edge that cannot be read ends its batch, and
  // its check comes only after those of every edge before it.
  for (int i = 1; i <= m;) {
    EdgeBatch batch;
    const int read = ReadEdgeBatch(std::min(kEdgeBatch, m - i + 1), batch);
    for (int k = 0; k < batch.count; ++k) {
      x = batch.x[k];
      y = batch.y[k];
      Check((x >= 1) && (x <= n), kFirstEnd);
      Check((y >= 1) && (y <= n), kSecondEnd);
      Check(x != y, kNoLoop);
      Check(!TestAndSetUsed(batch.bit[k]), kNoRepeat);
      if (!ForestSettled()) Join(x, y, n);
    }
    i += batch.count;
    if (i <= m && batch.count < kEdgeBatch) Check(read == 2, kEdgePresent);
  }

  Check(ReadInt(&x) == EOF, kNothingAfter);
}

void Solve() {
  // Components are numbered in the order of their smallest vertex, which
  // gets colour 0; the other colours follow from the parities.
  ncomp = 0;
  for (int i = 1; i <= n; ++i) {
    const solution::Place place = solution::Find(i);
    if (root_comp[place.root] == 0) {
      ++ncomp;
      root_comp[place.root] = ncomp;
      root_colour[place.root] = place.parity;
      collision[ncomp] = solution::OddCycle(place.root) ? 1 : 0;
    }
    comp[i] = root_comp[place.root];
    col[i] = place.parity ^ root_colour[place.root];
    ++num[comp[i]][col[i]];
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
