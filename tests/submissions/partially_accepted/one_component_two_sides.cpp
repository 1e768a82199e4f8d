// A partial solution: right only on connected bipartite graphs.
// @EXPECTED_SCORE@: 15
//
// It two-colours the graph by a search from vertex 1 and takes the graph to
// be that one component with those two sides: marks on one side settle on
// the larger side's count at every step of one parity, marks on both on all
// N. Another component's vertices stay on side 0, and an odd cycle's
// clash of colours goes unseen.
#include <cstdio>
#include <deque>
#include <vector>

int main() {
  int n = 0, m = 0;
  if (std::scanf("%d", &n) != 1) return 1;
  std::vector<int> mark(n + 1);
  int initial = 0;
  for (int v = 1; v <= n; ++v) {
    std::scanf("%d", &mark[v]);
    initial += mark[v] == 1;
  }
  if (std::scanf("%d", &m) != 1) m = 0;
  std::vector<std::vector<int>> next(n + 1);
  for (int e = 0; e < m; ++e) {
    int x = 0, y = 0;
    std::scanf("%d %d", &x, &y);
    next[x].push_back(y);
    next[y].push_back(x);
  }
  if (m == 0) return std::printf("%d\n", initial) < 0 || std::fflush(stdout) != 0 ? 1 : 0;

  std::vector<int> side(n + 1);
  std::vector<bool> seen(n + 1);
  std::deque<int> queue{1};
  seen[1] = true;
  while (!queue.empty()) {
    const int v = queue.front();
    queue.pop_front();
    for (const int w : next[v]) {
      if (!seen[w]) {
        seen[w] = true;
        side[w] = 1 - side[v];
        queue.push_back(w);
      }
    }
  }
  int sizes[2] = {0, 0};
  bool marked_side[2] = {false, false};
  for (int v = 1; v <= n; ++v) {
    ++sizes[side[v]];
    if (mark[v] == 1) marked_side[side[v]] = true;
  }
  int settled = 0;
  if (marked_side[0] && marked_side[1]) settled = n;
  else if (marked_side[0] || marked_side[1]) settled = sizes[0] > sizes[1] ? sizes[0] : sizes[1];
  const int best = settled > initial ? settled : initial;
  return std::printf("%d\n", best) < 0 || std::fflush(stdout) != 0 ? 1 : 0;
}
