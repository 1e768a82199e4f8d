// Wrong: simulates exactly 1000 steps, as if every graph settled by then;
// a path of more than 1000 vertices marked at one end is still growing.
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
  Marks after;
  for (int step = 1; step <= 1000; ++step) {
    for (int v = 1; v <= n; ++v) after[v] = (neighbours[v] & now).any();
    if (after.count() > best) best = after.count();
    now = after;
  }
  std::printf("%zu\n", best);
  return 0;
}
