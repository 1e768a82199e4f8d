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

std::string input;
std::size_t at = 0;
long line = 1;

[[noreturn]] void refuse(const std::string& reason) {
  std::fprintf(stderr, "%s\n", reason.c_str());
  std::exit(kInvalid);
}

[[noreturn]] void reject(const std::string& reason) { refuse("line " + std::to_string(line) + ": " + reason); }

// The byte at the reading position as a reason shows it.
std::string shown_here() {
  if (at >= input.size()) return "the end of the input";
  const unsigned char c = static_cast<unsigned char>(input[at]);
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

// One number in plain digits, checked against its range; what names it in
// a reason ("N", "the mark of vertex 3", ...).
long read_number(const std::string& what, long low, long high) {
  if (at >= input.size() || input[at] < '0' || input[at] > '9') {
    reject(what + " expected, found " + shown_here());
  }
  if (input[at] == '0' && at + 1 < input.size() && input[at + 1] >= '0' && input[at + 1] <= '9') {
    reject(what + " has a leading zero");
  }
  long value = 0;
  bool too_long = false;
  while (at < input.size() && input[at] >= '0' && input[at] <= '9') {
    if (value > 1000000000L) {
      too_long = true;
    } else {
      value = value * 10 + (input[at] - '0');
    }
    ++at;
  }
  if (too_long || value < low || value > high) {
    const std::string shown = too_long ? "a number of more than 10 digits" : std::to_string(value);
    reject(what + " is " + shown + ", not in " + std::to_string(low) + ".." + std::to_string(high));
  }
  return value;
}

// The one separator byte the layout has at this place.
void expect(char separator, const std::string& after) {
  if (at < input.size() && input[at] == separator) {
    ++at;
    if (separator == '\n') ++line;
    return;
  }
  const char* wanted = separator == '\n' ? "a line end" : "one space";
  reject(std::string(wanted) + " expected after " + after + ", found " + shown_here());
}

void read_all_input() {
  char buffer[1 << 16];
  std::size_t got = 0;
  while ((got = std::fread(buffer, 1, sizeof buffer, stdin)) > 0) input.append(buffer, got);
  if (std::ferror(stdin)) {
    std::fprintf(stderr, "cannot read standard input\n");
    std::exit(kInvalid);
  }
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
    for (long v = 0; v <= n; ++v) parent_[v] = v;
  }

  // The root of v and v's side relative to it.
  std::pair<long, int> find(long v) const {
    int side = 0;
    while (parent_[v] != v) {
      side ^= parity_[v];
      v = parent_[v];
    }
    return {v, side};
  }

  // Joins x and y on opposite sides: 0 when they were apart, 1 when the
  // edge closes an even cycle, 2 an odd one.
  int join(long x, long y) {
    auto [rx, sx] = find(x);
    auto [ry, sy] = find(y);
    if (rx == ry) return sx == sy ? 2 : 1;
    if (size_[rx] < size_[ry]) std::swap(rx, ry);
    parent_[ry] = rx;
    parity_[ry] = sx ^ sy ^ 1;
    size_[rx] += size_[ry];
    return 0;
  }

 private:
  std::vector<long> parent_;
  std::vector<long> size_;
  std::vector<int> parity_;
};

struct Figures {
  long n = 0;
  long m = 0;
  long marked = 0;
  long cycle_edge = -1;   // the first edge (an index) that closes a cycle
  long odd_edge = -1;     // the first that closes an odd cycle
  long unreachable = 0;   // the first vertex not reachable from vertex 1
  long isolated = 0;
  long first_isolated = 0;
};

Figures figures_of(long n, long marked, const std::vector<std::pair<long, long>>& edges) {
  Figures figures;
  figures.n = n;
  figures.m = static_cast<long>(edges.size());
  figures.marked = marked;
  Sides sides(n);
  std::vector<long> degree(static_cast<std::size_t>(n + 1), 0);
  for (std::size_t e = 0; e < edges.size(); ++e) {
    const int closes = sides.join(edges[e].first, edges[e].second);
    if (closes > 0 && figures.cycle_edge < 0) figures.cycle_edge = static_cast<long>(e);
    if (closes == 2 && figures.odd_edge < 0) figures.odd_edge = static_cast<long>(e);
    ++degree[static_cast<std::size_t>(edges[e].first)];
    ++degree[static_cast<std::size_t>(edges[e].second)];
  }
  const long root = sides.find(1).first;
  for (long v = n; v >= 1; --v) {
    if (sides.find(v).first != root) figures.unreachable = v;
    if (degree[static_cast<std::size_t>(v)] == 0) {
      ++figures.isolated;
      figures.first_isolated = v;
    }
  }
  return figures;
}

void print_figures(const Figures& figures) {
  const auto yes = [](bool value) { return value ? "true" : "false"; };
  std::printf("{\"n\":%ld,\"m\":%ld,\"marked\":%ld,\"forest\":%s,\"bipartite\":%s,\"connected\":%s,\"isolated\":%ld}\n",
              figures.n, figures.m, figures.marked, yes(figures.cycle_edge < 0), yes(figures.odd_edge < 0),
              yes(figures.unreachable == 0), figures.isolated);
}

// The flags in the order the header gives, the first broken one the reason.
void check_flags(const Flags& flags, const Figures& figures, const std::vector<std::pair<long, long>>& edges) {
  const auto edge = [&edges](long e) {
    return std::to_string(edges[static_cast<std::size_t>(e)].first) + " " +
           std::to_string(edges[static_cast<std::size_t>(e)].second);
  };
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
  if (flags.forest && figures.cycle_edge >= 0) {
    refuse("--forest: the edge " + edge(figures.cycle_edge) + " closes a cycle");
  }
  if (flags.bipartite && figures.odd_edge >= 0) {
    refuse("--bipartite: the edge " + edge(figures.odd_edge) + " closes an odd cycle");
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
  read_all_input();
  if (input.empty()) reject("the input is empty");

  const long n = read_number("N", 1, kMaxVertices);
  expect('\n', "N");
  long marked = 0;
  for (long v = 1; v <= n; ++v) {
    const std::string what = "the mark of vertex " + std::to_string(v);
    marked += read_number(what, 0, 1);
    expect(v < n ? ' ' : '\n', what);
  }

  const long m = read_number("M", 0, kMaxEdges);
  expect('\n', "M");
  // used[min * (n + 1) + max]: the unordered pair {x, y} has been read.
  std::vector<bool> used(static_cast<std::size_t>((n + 1) * (n + 1)));
  std::vector<std::pair<long, long>> edges;
  edges.reserve(static_cast<std::size_t>(m));
  for (long e = 1; e <= m; ++e) {
    const std::string edge = "edge " + std::to_string(e);
    const long x = read_number(edge + "'s first end", 1, n);
    expect(' ', edge + "'s first end");
    const long y = read_number(edge + "'s second end", 1, n);
    if (x == y) reject(edge + " joins vertex " + std::to_string(x) + " to itself");
    const long low = x < y ? x : y;
    const long high = x < y ? y : x;
    if (used[static_cast<std::size_t>(low * (n + 1) + high)]) {
      reject(edge + " repeats the pair " + std::to_string(x) + " " + std::to_string(y));
    }
    expect('\n', edge);
    used[static_cast<std::size_t>(low * (n + 1) + high)] = true;
    edges.emplace_back(x, y);
  }
  if (at != input.size()) reject("text after the last edge: " + shown_here());

  const Figures figures = figures_of(n, marked, edges);
  if (flags.figures) {
    print_figures(figures);
    if (std::fflush(stdout) != 0) refuse("cannot write standard output");
    return kValid;
  }
  check_flags(flags, figures, edges);
  return kValid;
}
