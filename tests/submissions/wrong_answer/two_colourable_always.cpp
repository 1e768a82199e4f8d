// Wrong: colours every component with two colours and trusts the colouring,
// as if no component had an odd cycle. Marks on one colour only settle on
// that colour at even steps and on the other at odd steps; but an odd cycle
// lets the marks reach the whole component at both.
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

  int initial = 0, even = 0, odd = 0;
  std::vector<int> colour(n + 1, -1);
  for (int v = 1; v <= n; ++v) initial += mark[v];
  for (int start = 1; start <= n; ++start) {
    if (colour[start] != -1 || next[start].empty()) continue;
    int size[2] = {0, 0}, marked[2] = {0, 0};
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
      }
    }
    if (marked[0] && marked[1]) {
      even += size[0] + size[1];
      odd += size[0] + size[1];
    } else if (marked[0] || marked[1]) {
      const int side = marked[0] ? 0 : 1;
      even += size[side];
      odd += size[1 - side];
    }
  }
  int best = initial;
  best = even > best ? even : best;
  best = odd > best ? odd : best;
  std::printf("%d\n", best);
  return 0;
}
