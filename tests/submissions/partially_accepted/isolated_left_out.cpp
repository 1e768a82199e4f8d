// A partial solution: right only when every vertex has a neighbour.
// @EXPECTED_SCORE@: 20
//
// It leaves out the vertices without edges from the start, marks and all,
// as if they could never count. Where every vertex has a neighbour that is
// so: a marked vertex is marked again two steps later, so the count at the
// start is never the only largest. A marked vertex alone is counted only
// at the start, and there it is missed.
#include <cstdio>
#include <deque>
#include <utility>
#include <vector>

int main() {
  int n = 0, m = 0;
  if (std::scanf("%d", &n) != 1) return 1;
  std::vector<int> mark(n + 1);
  for (int v = 1; v <= n; ++v) std::scanf("%d", &mark[v]);
  if (std::scanf("%d", &m) != 1) m = 0;
  std::vector<std::vector<int>> next(n + 1);
  for (int e = 0; e < m; ++e) {
    int x = 0, y = 0;
    std::scanf("%d %d", &x, &y);
    next[x].push_back(y);
    next[y].push_back(x);
  }

  std::vector<std::vector<bool>> reached(2, std::vector<bool>(n + 1));
  std::deque<std::pair<int, int>> queue;
  int initial = 0;
  for (int v = 1; v <= n; ++v) {
    if (mark[v] == 1 && !next[v].empty()) {
      ++initial;
      reached[0][v] = true;
      queue.emplace_back(v, 0);
    }
  }
  while (!queue.empty()) {
    const auto [v, parity] = queue.front();
    queue.pop_front();
    for (const int w : next[v]) {
      if (!reached[1 - parity][w]) {
        reached[1 - parity][w] = true;
        queue.emplace_back(w, 1 - parity);
      }
    }
  }
  int settled[2] = {0, 0};
  for (int v = 1; v <= n; ++v) {
    for (int parity = 0; parity < 2; ++parity) {
      if (reached[parity][v]) ++settled[parity];
    }
  }
  int best = initial;
  for (const int count : settled) best = count > best ? count : best;
  return std::printf("%d\n", best) < 0 || std::fflush(stdout) != 0 ? 1 : 0;
}
