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
// the last edge. Judges run it with arguments of their own, which it ignores.
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

constexpr long kMaxVertices = 2000;
constexpr long kMaxEdges = 200000;
constexpr int kValid = 42;
constexpr int kInvalid = 43;

std::string input;
std::size_t at = 0;
long line = 1;

[[noreturn]] void reject(const std::string& reason) {
  std::fprintf(stderr, "line %ld: %s\n", line, reason.c_str());
  std::exit(kInvalid);
}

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

}  // namespace

int main() {
  read_all_input();
  if (input.empty()) reject("the input is empty");

  const long n = read_number("N", 1, kMaxVertices);
  expect('\n', "N");
  for (long v = 1; v <= n; ++v) {
    const std::string what = "the mark of vertex " + std::to_string(v);
    read_number(what, 0, 1);
    expect(v < n ? ' ' : '\n', what);
  }

  const long m = read_number("M", 0, kMaxEdges);
  expect('\n', "M");
  // used[min * (n + 1) + max]: the unordered pair {x, y} has been read.
  std::vector<bool> used(static_cast<std::size_t>((n + 1) * (n + 1)));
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
  }
  if (at != input.size()) reject("text after the last edge: " + shown_here());
  return kValid;
}
