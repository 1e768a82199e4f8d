// Wrong: simulates N steps, as if the marks could spread no longer than
// there are vertices. That holds without an odd cycle, but a path marked at
// its far end into a triangle first marks every vertex after step 2N - 4.
// Reads standard input and writes standard output, as a judge runs it.
#include <bitset>
#include <cstdio>
#include <vector>

using Marks = std::bitset<2001>;

int main() {
  int n = 0, m = 0;
  if (std::scanf("%d", &n) != 1 || n < 1 || n > 2000) return 1;
  Marks now;
  for (int v = 1; v <= n; ++v) {
    int mark = 0;
    if (std::scanf("%d", &mark) != 1) return 1;
    now[v] = mark == 1;
  }
  if (std::scanf("%d", &m) != 1) m = 0;
  std::vector<Marks> neighbours(n + 1);
  for (int e = 0; e < m; ++e) {
    int x = 0, y = 0;
    if (std::scanf("%d %d", &x, &y) != 2 || x < 1 || x > n || y < 1 || y > n) return 1;
    neighbours[x][y] = true;
    neighbours[y][x] = true;
  }

  std::size_t best = now.count();
  Marks after;
  for (int step = 1; step <= n; ++step) {
    for (int v = 1; v <= n; ++v) after[v] = (neighbours[v] & now).any();
    if (after.count() > best) best = after.count();
    now = after;
  }
  std::printf("%zu\n", best);
  return 0;
}
