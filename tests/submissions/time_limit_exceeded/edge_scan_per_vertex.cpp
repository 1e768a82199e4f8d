// Right answers, too slowly: it always simulates the 2n + 2 steps after which
// every graph has settled, and each step looks through the whole edge list
// for every vertex: (2N + 2) N M edge visits, more than 10^12 on the largest
// inputs (N = 2000, M = 200000) and 10^10 already on a path of 2000.
#include <cstdio>
#include <utility>
#include <vector>

int main() {
  std::FILE* const in = stdin;
  int n = 0, m = 0;
  if (std::fscanf(in, "%d", &n) != 1) return 1;
  std::vector<char> now(n + 1);
  for (int v = 1; v <= n; ++v) {
    int mark = 0;
    std::fscanf(in, "%d", &mark);
    now[v] = mark == 1;
  }
  if (std::fscanf(in, "%d", &m) != 1) m = 0;
  std::vector<std::pair<int, int>> edges(m);
  for (auto& [x, y] : edges) std::fscanf(in, "%d %d", &x, &y);

  auto count = [&](const std::vector<char>& marks) {
    int total = 0;
    for (int v = 1; v <= n; ++v) total += marks[v];
    return total;
  };
  int best = count(now);
  std::vector<char> after(n + 1);
  for (int step = 1; step <= 2 * n + 2; ++step) {
    for (int v = 1; v <= n; ++v) {
      after[v] = 0;
      for (const auto& [x, y] : edges) {
        if ((x == v && now[y]) || (y == v && now[x])) after[v] = 1;
      }
    }
    if (count(after) > best) best = count(after);
    now = after;
  }
  std::printf("%d\n", best);
  return 0;
}
