// The task's answer for the shrinking benchmark's candidates, in O(N + M):
// each component two-coloured from its first vertex; a component with edges
// and a mark settles, at the even and at the odd steps, on the colour class
// its marks reach (both classes where it holds an odd cycle). The answer is
// the largest of the initial count and the two settled counts. Reads
// tambril.dat, writes tambril.sol; ODD_CYCLES_IGNORED gives the wrong answer
// of a solution that takes every component for two-coloured.
#include <algorithm>
#include <cstdio>
#include <vector>

struct Task {
  int n = 0;
  std::vector<int> mark;
  std::vector<std::vector<int>> neighbours;
};

inline bool read_task(Task& task) {
  std::FILE* in = std::fopen("tambril.dat", "r");
  int m = 0;
  if (!in || std::fscanf(in, "%d", &task.n) != 1 || task.n < 1) return false;
  task.mark.assign(task.n + 1, 0);
  task.neighbours.assign(task.n + 1, {});
  for (int v = 1; v <= task.n; ++v)
    if (std::fscanf(in, "%d", &task.mark[v]) != 1) return false;
  if (std::fscanf(in, "%d", &m) != 1) m = 0;
  for (int i = 0; i < m; ++i) {
    int x = 0, y = 0;
    if (std::fscanf(in, "%d %d", &x, &y) != 2) return false;
    task.neighbours[x].push_back(y);
    task.neighbours[y].push_back(x);
  }
  std::fclose(in);
  return true;
}

inline long answer(const Task& task, bool odd_cycles_ignored) {
  std::vector<int> colour(task.n + 1, -1), component;
  long initial = std::count(task.mark.begin() + 1, task.mark.end(), 1), even = 0, odd = 0;
  for (int start = 1; start <= task.n; ++start) {
    if (colour[start] >= 0 || task.neighbours[start].empty()) continue;
    component.assign(1, start);
    colour[start] = 0;
    bool two_coloured = true;
    for (std::size_t i = 0; i < component.size(); ++i)
      for (int w : task.neighbours[component[i]]) {
        if (colour[w] < 0) {
          colour[w] = 1 - colour[component[i]];
          component.push_back(w);
        } else if (colour[w] == colour[component[i]]) {
          two_coloured = false;
        }
      }
    long size[2] = {0, 0};
    bool marked[2] = {false, false};
    for (int v : component) {
      ++size[colour[v]];
      marked[colour[v]] = marked[colour[v]] || task.mark[v];
    }
    if (!two_coloured && !odd_cycles_ignored) {
      if (marked[0] || marked[1]) even += size[0] + size[1], odd += size[0] + size[1];
      continue;
    }
    even += (marked[0] ? size[0] : 0) + (marked[1] ? size[1] : 0);
    odd += (marked[0] ? size[1] : 0) + (marked[1] ? size[0] : 0);
  }
  return std::max({initial, even, odd});
}

inline int write_answer(long value) {
  std::FILE* out = std::fopen("tambril.sol", "w");
  return out && std::fprintf(out, "%ld\n", value) > 0 && std::fclose(out) == 0 ? 0 : 1;
}
