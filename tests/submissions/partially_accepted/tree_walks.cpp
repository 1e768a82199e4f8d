// A partial solution: right only on forests.
// @EXPECTED_SCORE@: 15
//
// It colours each tree by the depth of its vertices, walking down from a
// root and skipping only the vertex it came from, as tree code does. In a
// tree that finds each vertex once; around a cycle the walk never ends, and
// the recursion runs out of stack. The sides then give the answer: a tree
// marked on one side only settles on that side at even steps and on the
// other at odd ones, a tree marked on both sides on all of its vertices.
#include <cstdio>
#include <vector>

namespace {

std::vector<std::vector<int>> next;
std::vector<int> side;
int sizes[2];
bool marked_side[2];
std::vector<int> mark;

void colour(int v, int parent, int depth_parity) {
  side[v] = depth_parity;
  ++sizes[depth_parity];
  if (mark[v] == 1) marked_side[depth_parity] = true;
  for (const int w : next[v]) {
    if (w != parent) colour(w, v, 1 - depth_parity);
  }
}

}  // namespace

int main() {
  int n = 0, m = 0;
  if (std::scanf("%d", &n) != 1) return 1;
  mark.assign(n + 1, 0);
  int initial = 0;
  for (int v = 1; v <= n; ++v) {
    std::scanf("%d", &mark[v]);
    initial += mark[v] == 1;
  }
  if (std::scanf("%d", &m) != 1) m = 0;
  next.assign(n + 1, {});
  for (int e = 0; e < m; ++e) {
    int x = 0, y = 0;
    std::scanf("%d %d", &x, &y);
    next[x].push_back(y);
    next[y].push_back(x);
  }

  side.assign(n + 1, -1);
  int settled[2] = {0, 0};
  for (int root = 1; root <= n; ++root) {
    if (side[root] != -1 || next[root].empty()) continue;
    sizes[0] = sizes[1] = 0;
    marked_side[0] = marked_side[1] = false;
    colour(root, 0, 0);
    for (int parity = 0; parity < 2; ++parity) {
      // Marks on one side: that side at even steps, the other at odd ones.
      if (marked_side[0] && marked_side[1]) settled[parity] += sizes[0] + sizes[1];
      else if (marked_side[0]) settled[parity] += sizes[parity];
      else if (marked_side[1]) settled[parity] += sizes[1 - parity];
    }
  }
  int best = initial;
  for (const int count : settled) best = count > best ? count : best;
  return std::printf("%d\n", best) < 0 || std::fflush(stdout) != 0 ? 1 : 0;
}
