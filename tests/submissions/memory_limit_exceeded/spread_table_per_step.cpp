// Right answers, in too much memory: every step fills a table of which vertex
// passed its mark to which, and when (N * N ints), and every table is kept to
// the end. The few steps of a large random graph fit in about 150 MiB; a path
// of 1500 vertices in a graph of N = 2000 settles only after about 1500 steps
// of 16 MB each, gigabytes.
#include <algorithm>
#include <cstdio>
#include <memory>
#include <vector>

int main() {
  std::FILE* const in = stdin;
  int n = 0, m = 0;
  if (std::fscanf(in, "%d", &n) != 1) return 1;
  const std::size_t side = static_cast<std::size_t>(n) + 1;
  std::vector<char> now(side);
  for (int v = 1; v <= n; ++v) {
    int mark = 0;
    std::fscanf(in, "%d", &mark);
    now[v] = mark == 1;
  }
  if (std::fscanf(in, "%d", &m) != 1) m = 0;
  std::vector<int> ends_x(m), ends_y(m);
  for (int e = 0; e < m; ++e) std::fscanf(in, "%d %d", &ends_x[e], &ends_y[e]);

  // passed[t - 1][v * side + w] is t when w, marked after step t - 1, passed
  // its mark to v in step t, else 0. Each table is cleared whole before the
  // edges fill it, so every step holds its N * N ints at once.
  std::vector<std::unique_ptr<int[]>> passed;
  std::vector<std::vector<char>> states{now};
  int best = 0;
  for (int v = 1; v <= n; ++v) best += now[v];
  for (int step = 1;; ++step) {
    std::unique_ptr<int[]> table(new int[side * side]);
    std::fill_n(table.get(), side * side, 0);
    std::vector<char> after(side);
    for (int e = 0; e < m; ++e) {
      const std::size_t x = ends_x[e], y = ends_y[e];
      if (now[y]) table[x * side + y] = step, after[x] = 1;
      if (now[x]) table[y * side + x] = step, after[y] = 1;
    }
    int count = 0;
    for (std::size_t v = 1; v < side; ++v) count += after[v];
    passed.push_back(std::move(table));
    states.push_back(after);
    if (count > best) best = count;
    // The states settle with period 1 or 2: once a state equals the one two
    // steps before it, they only repeat.
    if (states.size() >= 3 && after == states[states.size() - 3]) break;
    now = after;
  }
  std::printf("%d\n", best);
  return 0;
}
