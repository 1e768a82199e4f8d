// A partial solution: right answers, but too slow beyond the small subtask.
// @EXPECTED_SCORE@: 10
//
// It simulates the 2N + 2 steps after which every graph has settled on an
// adjacency matrix, and finds each vertex's next mark by reading its column
// of the matrix: (2N + 2) N^2 reads, each in another row. At N = 100 that is
// 2 * 10^6 reads, a few milliseconds; at N = 2000 it is 1.6 * 10^10, over a
// minute on a fast machine.
#include <cstdio>
#include <vector>

int main() {
  int n = 0, m = 0;
  if (std::scanf("%d", &n) != 1) return 1;
  std::vector<int> now(n + 1), next(n + 1);
  int initial = 0;
  for (int v = 1; v <= n; ++v) {
    int mark = 0;
    std::scanf("%d", &mark);
    now[v] = mark == 1;
    initial += now[v];
  }
  if (std::scanf("%d", &m) != 1) m = 0;
  std::vector<std::vector<int>> adjacent(n + 1, std::vector<int>(n + 1));
  for (int e = 0; e < m; ++e) {
    int x = 0, y = 0;
    std::scanf("%d %d", &x, &y);
    adjacent[x][y] = adjacent[y][x] = 1;
  }

  int best = initial;
  for (int step = 1; step <= 2 * n + 2; ++step) {
    int count = 0;
    for (int v = 1; v <= n; ++v) {
      int marked_neighbours = 0;
      for (int u = 1; u <= n; ++u) marked_neighbours += adjacent[u][v] & now[u];
      next[v] = marked_neighbours > 0;
      count += next[v];
    }
    now.swap(next);
    if (count > best) best = count;
  }
  return std::printf("%d\n", best) < 0 || std::fflush(stdout) != 0 ? 1 : 0;
}
