// Wrong: a marked vertex stays marked by itself, so the marks only grow and
// fill their components; the rule keeps a mark only where a neighbour was
// marked before the step.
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
    for (int v = 1; v <= n; ++v) after[v] = now[v] || (neighbours[v] & now).any();
    if (after.count() > best) best = after.count();
    if (step >= 2 && after == before) break;
    before = now;
    now = after;
  }
  std::printf("%zu\n", best);
  return 0;
}
