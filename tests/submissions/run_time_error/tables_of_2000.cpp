// Wrong: its tables have 2000 entries, indices 0 to 1999, one too few for
// vertex 2000. Every access is checked (std::array::at), so an input with
// 2000 vertices stops it with an uncaught exception, the same way on every
// run; smaller inputs get the right answer.
#include <array>
#include <cstdio>
#include <deque>
#include <utility>
#include <vector>

constexpr int kMaxVertices = 2000;  // should be 2001: vertices count from 1

int main() {
  std::FILE* const in = stdin;
  int n = 0, m = 0;
  if (std::fscanf(in, "%d", &n) != 1) return 1;
  std::array<int, kMaxVertices> mark{};
  for (int v = 1; v <= n; ++v) std::fscanf(in, "%d", &mark.at(v));
  if (std::fscanf(in, "%d", &m) != 1) m = 0;
  std::array<std::vector<int>, kMaxVertices> next;
  for (int e = 0; e < m; ++e) {
    int x = 0, y = 0;
    std::fscanf(in, "%d %d", &x, &y);
    next.at(x).push_back(y);
    next.at(y).push_back(x);
  }

  // Walks of each parity from the marks, as the right solutions do.
  std::array<std::array<bool, kMaxVertices>, 2> reached{};
  std::deque<std::pair<int, int>> queue;
  int initial = 0;
  for (int v = 1; v <= n; ++v) {
    if (mark.at(v) == 1) {
      ++initial;
      reached[0].at(v) = true;
      queue.emplace_back(v, 0);
    }
  }
  while (!queue.empty()) {
    const auto [v, parity] = queue.front();
    queue.pop_front();
    for (const int w : next.at(v)) {
      if (!reached[1 - parity].at(w)) {
        reached[1 - parity].at(w) = true;
        queue.emplace_back(w, 1 - parity);
      }
    }
  }
  int best = initial;
  for (int parity = 0; parity < 2; ++parity) {
    int settled = 0;
    for (int v = 1; v <= n; ++v) settled += !next.at(v).empty() && reached[parity].at(v);
    best = settled > best ? settled : best;
  }
  std::printf("%d\n", best);
  return 0;
}
