// A right solution that simulates: reads the input on standard input and
// prints the answer on standard output.
//
// Each vertex's neighbours are one row of bits, so a step is an AND of a row
// with the marks for every vertex. The states settle with period 1 or 2, so
// the first state equal to the one two steps before ends the run: from there
// on the states only repeat.
#include <bitset>
#include <cstdio>
#include <vector>

using Marks = std::bitset<2001>;

int main() {
  std::FILE* const in = stdin;
  int n = 0, m = 0;
  if (std::fscanf(in, "%d", &n) != 1) return 1;
  Marks now;
  for (int v = 1; v <= n; ++v) {
    int mark = 0;
    std::fscanf(in, "%d", &mark);
    now[v] = mark == 1;
  }
  if (std::fscanf(in, "%d", &m) != 1) m = 0;
  std::vector<Marks> neighbours(n + 1);
  for (int e = 0; e < m; ++e) {
    int x = 0, y = 0;
    std::fscanf(in, "%d %d", &x, &y);
    neighbours[x][y] = true;
    neighbours[y][x] = true;
  }

  std::size_t best = now.count();
  Marks before = now, after;
  for (int step = 1;; ++step) {
    for (int v = 1; v <= n; ++v) after[v] = (neighbours[v] & now).any();
    if (after.count() > best) best = after.count();
    if (step >= 2 && after == before) break;
    before = now;
    now = after;
  }
  std::printf("%zu\n", best);
  return 0;
}
