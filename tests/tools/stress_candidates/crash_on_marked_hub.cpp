// A failing candidate for tools/stress's test: right by simulation, but it
// aborts when a marked vertex has three or more neighbours. Reads
// tambril.dat, writes tambril.sol.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <vector>

int main() {
  std::FILE* in = std::fopen("tambril.dat", "r");
  int n = 0, m = 0;
  if (!in || std::fscanf(in, "%d", &n) != 1) return 3;
  std::vector<int> mark(n + 1), degree(n + 1);
  for (int v = 1; v <= n; ++v) std::fscanf(in, "%d", &mark[v]);
  if (std::fscanf(in, "%d", &m) != 1) m = 0;
  std::vector<std::pair<int, int>> edges(m);
  for (auto& [x, y] : edges) {
    std::fscanf(in, "%d %d", &x, &y);
    ++degree[x];
    ++degree[y];
  }
  for (int v = 1; v <= n; ++v)
    if (mark[v] && degree[v] >= 3) std::abort();
  // The marks settle into a period of at most 2 within about n steps.
  long best = std::count(mark.begin(), mark.end(), 1);
  for (int step = 0; step < 2 * n + 4; ++step) {
    std::vector<int> next(n + 1);
    for (auto [x, y] : edges) {
      if (mark[x]) next[y] = 1;
      if (mark[y]) next[x] = 1;
    }
    mark = next;
    best = std::max(best, static_cast<long>(std::count(mark.begin(), mark.end(), 1)));
  }
  std::FILE* out = std::fopen("tambril.sol", "w");
  std::fprintf(out, "%ld\n", best);
  return std::fclose(out) == 0 ? 0 : 1;
}
