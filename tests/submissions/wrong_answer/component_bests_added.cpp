// Wrong: adds up the best count of each component, as if every component
// reached its best at the same step; one may be at its best at even steps
// while another is at odd ones. The answer is the best total over the steps.
#include <cstdio>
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

  int initial = 0;
  int bests = 0;
  std::vector<int> colour(n + 1, -1);
  for (int v = 1; v <= n; ++v) initial += mark[v];
  for (int start = 1; start <= n; ++start) {
    if (colour[start] != -1 || next[start].empty()) continue;
    int size[2] = {0, 0}, marked[2] = {0, 0};
    bool odd_cycle = false;
    std::vector<int> stack = {start};
    colour[start] = 0;
    while (!stack.empty()) {
      const int v = stack.back();
      stack.pop_back();
      ++size[colour[v]];
      marked[colour[v]] |= mark[v];
      for (const int w : next[v]) {
        if (colour[w] == -1) {
          colour[w] = 1 - colour[v];
          stack.push_back(w);
        }
        odd_cycle |= colour[w] == colour[v];
      }
    }
    if ((marked[0] && marked[1]) || ((marked[0] || marked[1]) && odd_cycle)) {
      bests += size[0] + size[1];
    } else if (marked[0] || marked[1]) {
      const int side = marked[0] ? 0 : 1;
      bests += size[side] > size[1 - side] ? size[side] : size[1 - side];
    }
  }
  const int best = bests > initial ? bests : initial;
  std::printf("%d\n", best);
  return 0;
}
