// Wrong: its tables hold n entries, indices 0 to n - 1, one too few for
// vertices numbered 1 to n. Every access past the end is dropped (standing in
// for the memory it would overwrite, so that the fault is the same on every
// run): vertex n loses its mark and its edges. Otherwise the right simulation.
#include <cstdio>
#include <vector>

int main() {
  std::FILE* const in = stdin;
  int n = 0, m = 0;
  if (std::fscanf(in, "%d", &n) != 1) return 1;
  const int size = n;  // should be n + 1
  std::vector<char> now(size);
  for (int v = 1; v <= n; ++v) {
    int mark = 0;
    std::fscanf(in, "%d", &mark);
    if (v < size) now[v] = mark == 1;
  }
  if (std::fscanf(in, "%d", &m) != 1) m = 0;
  std::vector<std::vector<int>> neighbours(size);
  for (int e = 0; e < m; ++e) {
    int x = 0, y = 0;
    std::fscanf(in, "%d %d", &x, &y);
    if (x < size && y < size) {
      neighbours[x].push_back(y);
      neighbours[y].push_back(x);
    }
  }

  auto count = [&](const std::vector<char>& marks) {
    int total = 0;
    for (int v = 1; v < size; ++v) total += marks[v];
    return total;
  };
  int best = count(now);
  std::vector<char> before = now, after(size);
  for (int step = 1;; ++step) {
    for (int v = 1; v < size; ++v) {
      after[v] = 0;
      for (const int w : neighbours[v]) after[v] |= now[w];
    }
    if (count(after) > best) best = count(after);
    if (step >= 2 && after == before) break;
    before = now;
    now = after;
  }
  std::printf("%d\n", best);
  return 0;
}
