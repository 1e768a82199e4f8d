// Input validator of the tambril problem package: reads one test input on
// standard input and exits with 42 when it is valid, 43 (and the reason on
// standard error) when it is not.
//
// Valid means the one layout the package's tests are written in, and every
// limit of the task:
//
//   N                 1 to 2000, alone on line 1
//   the N marks       each 0 or 1, on line 2, separated by single spaces
//   M                 0 to 200000, alone on line 3
//   M edges           one a line: x, a space, y; each end 1 to N, x != y,
//                     no unordered pair twice
//
// Numbers are plain digits: no sign, no leading zero (a lone 0 is fine).
// Every line ends with a line feed, the last one too, and nothing follows
// the last edge.
//
// Flags narrow the limits to a subtask's (judges pass them as separate
// arguments, e.g. `input_validator --max-n 200 --forest`):
//
//   --max-n N         at most N vertices (N in 1..2000)
//   --max-marked K    at most K vertices marked at the start (K in 0..2000)
//   --max-m M         at most M edges (M in 0..200000)
//   --forest          no cycle
//   --bipartite       no cycle of odd length
//   --connected       every vertex reachable from vertex 1
//   --no-isolated     every vertex has a neighbour: then a vertex marked at
//                     one step is marked two steps later, so the counts at
//                     even and at odd steps each only grow; an isolated
//                     marked vertex, counted at step 0 alone, breaks that
//
// A value is plain digits in its range; each flag at most once, in any
// order. The whole input is checked against the full limits first, as
// without flags; a valid one is then checked against the flags in the order
// above, and the first broken one is the reason ("line 1: N is 300, above
// --max-n 200", "--forest: the edge 4 5 closes a cycle": the first edge read
// that closes one, "--connected: vertex 9 is not reachable from vertex 1":
// the smallest such vertex).
//
// `input_validator --figures` (alone) prints, for a valid input, one line of
// JSON on standard output with what the flags look at, so a tool can tell
// which subtasks a test meets from one run:
//   {"n":5,"m":4,"marked":1,"forest":true,"bipartite":true,"connected":true,"isolated":0}
// ("isolated": how many vertices have no neighbour). An invalid input gets
// 43 and its reason, and nothing on standard output.
//
// Exit status: 42 valid (for the flags too), 43 invalid, 2 on a bad
// argument (an unknown flag, a missing or malformed value, a flag given
// twice, --figures with another flag): one line on standard error naming
// it, before the input is read.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

namespace {

constexpr long kMaxVertices = 2000;
constexpr long kMaxEdges = 200000;
constexpr int kValid = 42;
constexpr int kInvalid = 43;
constexpr int kBadUsage = 2;

long line = 1;

[[noreturn]] void refuse(const std::string& reason) {
  std::fprintf(stderr, "%s\n", reason.c_str());
  std::exit(kInvalid);
}

[[noreturn]] void reject(const std::string& reason) { refuse("line " + std::to_string(line) + ": " + reason); }

// The input, read a block at a time as the reading goes: the largest one
// is 2 MB, and a copy of it whole would cost a page fault every 4 KiB.
class Reader {
 public:
  // The byte `ahead` bytes past the reading position, or -1 past the end.
  int peek(std::size_t ahead = 0) {
    if (at_ + ahead >= size_ && !refill(ahead)) return -1;
    return static_cast<unsigned char>(buffer_[at_ + ahead]);
  }

  void advance() { ++at_; }


 private:
  // Keeps what is left from the position on, and reads more after it; out
  // of line, as peek() runs for every byte.
  [[gnu::noinline]] bool refill(std::size_t ahead) {
    std::memmove(buffer_, buffer_ + at_, size_ - at_);
    size_ -= at_;
    at_ = 0;
    while (!ended_ && size_ <= ahead) {
      const std::size_t got = std::fread(buffer_ + size_, 1, sizeof buffer_ - size_, stdin);
      if (got == 0) {
        if (std::ferror(stdin)) {
          std::fprintf(stderr, "cannot read standard input\n");
          std::exit(kInvalid);
        }
        ended_ = true;
      }
      size_ += got;
    }
    return size_ > ahead;
  }

  char buffer_[1 << 16];
  std::size_t at_ = 0;
  std::size_t size_ = 0;
  bool ended_ = false;
};

Reader input;

// The byte at the reading position as a reason shows it.
std::string shown_here() {
  const int c = input.peek();
  if (c < 0) return "the end of the input";
  if (c == ' ') return "a space";
  if (c == '\n') return "a line end";
  if (c == '\r') return "a carriage return";
  if (c == '\t') return "a tab";
  char text[32];
  if (c > ' ' && c < 127) {
    std::snprintf(text, sizeof text, "'%c'", c);
  } else {
    std::snprintf(text, sizeof text, "the byte 0x%02X", c);
  }
  return text;
}

// What a number or a separator is, as a reason names it ("N", "the mark of
// vertex 3", "edge 7's first end"): put into words only for a reason, as
// the largest input has 400,000 numbers.
struct Place {
  const char* head;
  long index = 0;  // 0: head alone
  const char* tail = "";
};

std::string named(const Place& place) {
  return place.index == 0 ? place.head : place.head + std::to_string(place.index) + place.tail;
}

bool is_digit(int c) { return c >= '0' && c <= '9'; }

// The refusals of the reading, out of its way: the largest input has
// 400,000 numbers, each read by the small functions below.
[[noreturn, gnu::cold, gnu::noinline]] void no_number(const Place& what) {
  reject(named(what) + " expected, found " + shown_here());
}

[[noreturn, gnu::cold, gnu::noinline]] void leading_zero(const Place& what) {
  reject(named(what) + " has a leading zero");
}

[[noreturn, gnu::cold, gnu::noinline]] void out_of_range(const Place& what, bool too_long, long value, long low,
                                                         long high) {
  const std::string shown = too_long ? "a number of more than 10 digits" : std::to_string(value);
  reject(named(what) + " is " + shown + ", not in " + std::to_string(low) + ".." + std::to_string(high));
}

[[noreturn, gnu::cold, gnu::noinline]] void no_separator(char separator, const Place& after) {
  const char* wanted = separator == '\n' ? "a line end" : "one space";
  reject(std::string(wanted) + " expected after " + named(after) + ", found " + shown_here());
}

// One number in plain digits, checked against its range. Inlined into the
// reading loops, as is expect(): called 400,000 times on the largest input,
// the calls themselves cost a fifth of its reading.
[[gnu::always_inline]] inline long read_number(const Place& what, long low, long high) {
  int c = input.peek();
  if (!is_digit(c)) no_number(what);
  if (c == '0' && is_digit(input.peek(1))) leading_zero(what);
  long value = 0;
  bool too_long = false;
  for (; is_digit(c); c = input.peek()) {
    if (value > 1000000000L) {
      too_long = true;
    } else {
      value = value * 10 + (c - '0');
    }
    input.advance();
  }
  if (too_long || value < low || value > high) out_of_range(what, too_long, value, low, high);
  return value;
}

// The one separator byte the layout has at this place.
[[gnu::always_inline]] inline void expect(char separator, const Place& after) {
  if (input.peek() != separator) no_separator(separator, after);
  input.advance();
  if (separator == '\n') ++line;
}

// --- The flags -------------------------------------------------------------

// A subtask's narrowing of the limits; a number of -1 is not given.
struct Flags {
  long max_n = -1;
  long max_marked = -1;
  long max_m = -1;
  bool forest = false;
  bool bipartite = false;
  bool connected = false;
  bool no_isolated = false;
  bool figures = false;
};

[[noreturn]] void bad_usage(const std::string& what) {
  std::fprintf(stderr, "input_validator: %s\n", what.c_str());
  std::exit(kBadUsage);
}

// An argument as a one-line message shows it: control and non-ASCII bytes
// escaped, an empty one as ''.
std::string shown_argument(const char* text) {
  if (*text == '\0') return "''";
  std::string shown;
  for (const char* c = text; *c != '\0'; ++c) {
    const unsigned char byte = static_cast<unsigned char>(*c);
    if (byte < ' ' || byte >= 127) {
      char escaped[8];
      std::snprintf(escaped, sizeof escaped, "\\x%02X", byte);
      shown += escaped;
    } else {
      shown += *c;
    }
  }
  return shown;
}

// A flag's value: plain digits as strict as the input's numbers, in the
// range the full limits allow (a looser one would narrow nothing).
long flag_value(const char* flag, const char* value, long low, long high) {
  const std::string range = "a number in " + std::to_string(low) + ".." + std::to_string(high);
  if (value == nullptr) bad_usage(std::string(flag) + " needs a value, " + range);
  const std::size_t length = std::strlen(value);
  bool plain = length > 0 && length <= 10 && !(value[0] == '0' && length > 1);
  for (std::size_t k = 0; plain && k < length; ++k) plain = value[k] >= '0' && value[k] <= '9';
  const long number = plain ? std::strtol(value, nullptr, 10) : -1;
  if (!plain || number < low || number > high) {
    bad_usage(std::string(flag) + " " + shown_argument(value) + " is not " + range);
  }
  return number;
}

Flags read_flags(int argc, char** argv) {
  Flags flags;
  struct Known {
    const char* name;
    bool* on;           // a flag without a value
    long* value;        // or one with a value in low..high
    long low, high;
    bool seen;
  };
  Known known[] = {
      {"--max-n", nullptr, &flags.max_n, 1, kMaxVertices, false},
      {"--max-marked", nullptr, &flags.max_marked, 0, kMaxVertices, false},
      {"--max-m", nullptr, &flags.max_m, 0, kMaxEdges, false},
      {"--forest", &flags.forest, nullptr, 0, 0, false},
      {"--bipartite", &flags.bipartite, nullptr, 0, 0, false},
      {"--connected", &flags.connected, nullptr, 0, 0, false},
      {"--no-isolated", &flags.no_isolated, nullptr, 0, 0, false},
      {"--figures", &flags.figures, nullptr, 0, 0, false},
  };
  int given = 0;
  for (int k = 1; k < argc; ++k) {
    Known* flag = nullptr;
    for (Known& each : known) {
      if (std::strcmp(argv[k], each.name) == 0) flag = &each;
    }
    if (flag == nullptr) bad_usage("unknown flag " + shown_argument(argv[k]));
    if (flag->seen) bad_usage(std::string(flag->name) + " given twice");
    flag->seen = true;
    ++given;
    if (flag->on != nullptr) {
      *flag->on = true;
    } else {
      *flag->value = flag_value(flag->name, k + 1 < argc ? argv[k + 1] : nullptr, flag->low, flag->high);
      ++k;
    }
  }
  // Figures serve every subtask at once; what they would mean beside a
  // broken flag is left out rather than guessed.
  if (flags.figures && given > 1) bad_usage("--figures takes no other flag");
  return flags;
}

// --- What the flags look at ------------------------------------------------

// Union-find over the vertices with each vertex's side (parity) relative to
// its parent, so that one pass over the edges in reading order finds the
// first edge that closes a cycle and the first that closes an odd one.
// Union by size keeps every path short (at most log2 N links).
class Sides {
 public:
  explicit Sides(long n) : parent_(n + 1), size_(n + 1, 1), parity_(n + 1, 0) {
    for (long v = 0; v <= n; ++v) parent_[v] = static_cast<int>(v);
  }

  // The root of v and v's side relative to it; every vertex on the way is
  // hung from the root directly, with its side to it.
  std::pair<long, int> find(long v) {
    long root = v;
    int side = 0;
    while (parent_[root] != root) {
      side ^= parity_[root];
      root = parent_[root];
    }
    for (int rest = side; v != root && parent_[v] != root;) {
      const long next = parent_[v];
      const int own = parity_[v];
      parent_[v] = static_cast<int>(root);
      parity_[v] = rest;
      rest ^= own;
      v = next;
    }
    return {root, side};
  }

  // Joins x and y on opposite sides: 0 when they were apart, 1 when the
  // edge closes an even cycle, 2 an odd one.
  int join(long x, long y) {
    auto [rx, sx] = find(x);
    auto [ry, sy] = find(y);
    if (rx == ry) return sx == sy ? 2 : 1;
    if (size_[rx] < size_[ry]) std::swap(rx, ry);
    parent_[ry] = static_cast<int>(rx);
    parity_[ry] = sx ^ sy ^ 1;
    size_[rx] += size_[ry];
    return 0;
  }

 private:
  // Vertex numbers fit an int: small arrays, which stay in the cache.
  std::vector<int> parent_;
  std::vector<int> size_;
  std::vector<int> parity_;
};

struct Figures {
  long n = 0;
  long m = 0;
  long marked = 0;
  std::string cycle_edge;  // the first edge ("x y") that closes a cycle; empty: none
  std::string odd_edge;    // the first that closes an odd cycle
  long unreachable = 0;   // the first vertex not reachable from vertex 1
  long isolated = 0;
  long first_isolated = 0;
};

// The figures of a graph, taken edge by edge as they are read.
class FigureTaker {
 public:
  FigureTaker(long n, long marked) : sides_(n), degree_(static_cast<std::size_t>(n + 1), 0) {
    figures_.n = n;
    figures_.marked = marked;
  }

  void add(long x, long y) {
    ++figures_.m;
    const int closes = sides_.join(x, y);
    if (closes > 0 && figures_.cycle_edge.empty()) figures_.cycle_edge = std::to_string(x) + " " + std::to_string(y);
    if (closes == 2 && figures_.odd_edge.empty()) figures_.odd_edge = std::to_string(x) + " " + std::to_string(y);
    ++degree_[static_cast<std::size_t>(x)];
    ++degree_[static_cast<std::size_t>(y)];
  }

  Figures figures() {
    const long root = sides_.find(1).first;
    for (long v = figures_.n; v >= 1; --v) {
      if (sides_.find(v).first != root) figures_.unreachable = v;
      if (degree_[static_cast<std::size_t>(v)] == 0) {
        ++figures_.isolated;
        figures_.first_isolated = v;
      }
    }
    return figures_;
  }

 private:
  Figures figures_;
  Sides sides_;
  std::vector<long> degree_;
};

void print_figures(const Figures& figures) {
  const auto yes = [](bool value) { return value ? "true" : "false"; };
  std::printf("{\"n\":%ld,\"m\":%ld,\"marked\":%ld,\"forest\":%s,\"bipartite\":%s,\"connected\":%s,\"isolated\":%ld}\n",
              figures.n, figures.m, figures.marked, yes(figures.cycle_edge.empty()), yes(figures.odd_edge.empty()),
              yes(figures.unreachable == 0), figures.isolated);
}

// The flags in the order the header gives, the first broken one the reason.
void check_flags(const Flags& flags, const Figures& figures) {
  if (flags.max_n >= 0 && figures.n > flags.max_n) {
    refuse("line 1: N is " + std::to_string(figures.n) + ", above --max-n " + std::to_string(flags.max_n));
  }
  if (flags.max_marked >= 0 && figures.marked > flags.max_marked) {
    refuse("line 2: " + std::to_string(figures.marked) + (figures.marked == 1 ? " vertex is" : " vertices are") +
           " marked, above --max-marked " + std::to_string(flags.max_marked));
  }
  if (flags.max_m >= 0 && figures.m > flags.max_m) {
    refuse("line 3: M is " + std::to_string(figures.m) + ", above --max-m " + std::to_string(flags.max_m));
  }
  if (flags.forest && !figures.cycle_edge.empty()) {
    refuse("--forest: the edge " + figures.cycle_edge + " closes a cycle");
  }
  if (flags.bipartite && !figures.odd_edge.empty()) {
    refuse("--bipartite: the edge " + figures.odd_edge + " closes an odd cycle");
  }
  if (flags.connected && figures.unreachable > 0) {
    refuse("--connected: vertex " + std::to_string(figures.unreachable) + " is not reachable from vertex 1");
  }
  if (flags.no_isolated && figures.isolated > 0) {
    refuse("--no-isolated: vertex " + std::to_string(figures.first_isolated) + " has no neighbour");
  }
}

}  // namespace

int main(int argc, char** argv) {
  const Flags flags = read_flags(argc, argv);
  if (input.peek() < 0) reject("the input is empty");

  const long n = read_number({"N"}, 1, kMaxVertices);
  expect('\n', {"N"});
  long marked = 0;
  for (long v = 1; v <= n; ++v) {
    const Place what{"the mark of vertex ", v};
    marked += read_number(what, 0, 1);
    expect(v < n ? ' ' : '\n', what);
  }

  const long m = read_number({"M"}, 0, kMaxEdges);
  expect('\n', {"M"});
  // used[max * (max - 1) / 2 + min]: the unordered pair {x, y} has been
  // read; a triangle, half the bits of a square, for fewer cache misses.
  std::vector<bool> used(static_cast<std::size_t>(n * (n + 1) / 2));
  FigureTaker taker(n, marked);
  for (long e = 1; e <= m; ++e) {
    const Place first{"edge ", e, "'s first end"};
    const long x = read_number(first, 1, n);
    expect(' ', first);
    const long y = read_number({"edge ", e, "'s second end"}, 1, n);
    const Place edge{"edge ", e};
    if (x == y) reject(named(edge) + " joins vertex " + std::to_string(x) + " to itself");
    const long low = x < y ? x : y;
    const long high = x < y ? y : x;
    const auto pair = static_cast<std::size_t>(high * (high - 1) / 2 + low);
    if (used[pair]) {
      reject(named(edge) + " repeats the pair " + std::to_string(x) + " " + std::to_string(y));
    }
    expect('\n', edge);
    used[pair] = true;
    taker.add(x, y);
  }
  if (input.peek() >= 0) reject("text after the last edge: " + shown_here());

  const Figures figures = taker.figures();
  if (flags.figures) {
    print_figures(figures);
    if (std::fflush(stdout) != 0) refuse("cannot write standard output");
    return kValid;
  }
  check_flags(flags, figures);
  return kValid;
}
