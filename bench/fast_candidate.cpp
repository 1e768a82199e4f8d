// A fast candidate solution for bench_judging.sh: reads the input, answers
// in linear time, and is built twice, once as the task says (tambril.dat in,
// tambril.sol out) and once as a judge runs a program (standard input in,
// standard output out, CANDIDATE_STDIO defined).
//
// The marked set after step t is what walks of exactly t edges reach from
// the initial marks; a walk of at least one edge grows by two, so the even
// and the odd steps each settle on what walks of their parity reach (the
// even side without a marked vertex that has no edge). The answer is the
// largest of the initial count and those two, found by one search of the
// graph of (vertex, parity) pairs.
#include <cstdio>
#include <vector>

namespace {

// Every whole number of the input, read in one go: a candidate that reads
// number by number through the C library takes several times longer.
bool ReadAll(std::FILE* in, std::vector<int>& numbers) {
  std::vector<char> text;
  char block[1 << 16];
  for (std::size_t got; (got = std::fread(block, 1, sizeof block, in)) > 0;) text.insert(text.end(), block, block + got);
  int value = 0;
  bool inside = false, negative = false;
  for (char c : text) {
    if (c >= '0' && c <= '9') {
      value = value * 10 + (c - '0');
      inside = true;
    } else {
      if (inside) numbers.push_back(negative ? -value : value);
      negative = c == '-';
      value = 0;
      inside = false;
    }
  }
  if (inside) numbers.push_back(negative ? -value : value);
  return !numbers.empty();
}

}  // namespace

int main() {
#ifdef CANDIDATE_STDIO
  std::FILE* in = stdin;
#else
  std::FILE* in = std::fopen("tambril.dat", "r");
  if (in == nullptr) return 1;
#endif
  std::vector<int> numbers;
  if (!ReadAll(in, numbers)) return 1;
  const int n = numbers[0];
  const int m = numbers.size() > static_cast<std::size_t>(n) + 1 ? numbers[n + 1] : 0;
  std::vector<std::vector<int>> next_to(n + 1);
  for (int e = 0; e < m; ++e) {
    const int x = numbers[n + 2 + 2 * e], y = numbers[n + 3 + 2 * e];
    next_to[x].push_back(y);
    next_to[y].push_back(x);
  }
  std::vector<char> reached(2 * (n + 1));   // index 2 v + parity
  std::vector<int> queue;
  int initial = 0;
  for (int v = 1; v <= n; ++v) {
    if (numbers[v] != 0) {
      ++initial;
      reached[2 * v] = 1;
      queue.push_back(2 * v);
    }
  }
  for (std::size_t head = 0; head < queue.size(); ++head) {
    const int v = queue[head] / 2, parity = queue[head] % 2;
    for (int u : next_to[v]) {
      const int state = 2 * u + 1 - parity;
      if (!reached[state]) {
        reached[state] = 1;
        queue.push_back(state);
      }
    }
  }
  int even = 0, odd = 0;
  for (int v = 1; v <= n; ++v) {
    even += reached[2 * v] && !next_to[v].empty();
    odd += reached[2 * v + 1];
  }
  int best = initial;
  if (even > best) best = even;
  if (odd > best) best = odd;
#ifdef CANDIDATE_STDIO
  std::printf("%d\n", best);
  return 0;
#else
  std::FILE* out = std::fopen("tambril.sol", "w");
  if (out == nullptr) return 1;
  std::fprintf(out, "%d\n", best);
  return std::fclose(out) == 0 ? 0 : 1;
#endif
}
