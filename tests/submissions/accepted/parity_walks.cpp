// A right solution, written as judges run it: reads the input on standard
// input and prints the answer on standard output.
//
// A vertex is marked at step t exactly when a walk of length t leads to it
// from a vertex marked at the start. A vertex with a neighbour can lengthen
// any walk by 2, so from step 1 on each parity's marked set only grows and
// settles on the vertices that a walk of that parity reaches. One search over
// (vertex, parity) pairs finds both; a vertex without edges counts only at
// the start.
#include <cstdio>
#include <deque>
#include <utility>
#include <vector>

int main() {
  std::FILE* const in = stdin;
  int n = 0, m = 0;
  if (std::fscanf(in, "%d", &n) != 1) return 1;
  std::vector<int> mark(n + 1);
  for (int v = 1; v <= n; ++v) std::fscanf(in, "%d", &mark[v]);
  if (std::fscanf(in, "%d", &m) != 1) m = 0;
  std::vector<std::vector<int>> next(n + 1);
  for (int e = 0; e < m; ++e) {
    int x = 0, y = 0;
    std::fscanf(in, "%d %d", &x, &y);
    next[x].push_back(y);
    next[y].push_back(x);
  }

  std::vector<std::vector<bool>> reached(2, std::vector<bool>(n + 1));
  std::deque<std::pair<int, int>> queue;
  int initial = 0;
  for (int v = 1; v <= n; ++v) {
    if (mark[v] == 1) {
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
      if (!next[v].empty() && reached[parity][v]) ++settled[parity];
    }
  }
  int best = initial;
  for (const int count : settled) best = count > best ? count : best;

  return std::printf("%d\n", best) < 0 || std::fflush(stdout) != 0 ? 1 : 0;
}
