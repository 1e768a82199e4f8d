// random_task: writes one seeded random valid task input file to standard output.
//
//   random_task SEED N M SHAPE
//
// N vertices (1 to 2000) and up to M edges (0 to 200000; fewer when the shape
// cannot hold that many distinct pairs), in the canonical layout. SHAPE:
//   random     M distinct random pairs
//   path       a path through the vertices in random order, then random pairs
//   tree       a random tree, then random pairs
//   bipartite  random pairs across a random split only (no odd cycle)
//   forest     several random trees, some vertices left without edges
// Marks are random, sparse on about half the seeds. The same arguments always
// give the same file.
#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <random>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace {

[[noreturn]] void usage(const char* why) {
  std::fprintf(stderr, "random_task: %s\nusage: random_task SEED N M random|path|tree|bipartite|forest\n", why);
  std::exit(2);
}

long parse_number(const char* text, long low, long high, const char* what) {
  char* end = nullptr;
  errno = 0;
  const long value = std::strtol(text, &end, 10);
  if (errno != 0 || end == text || *end != '\0' || value < low || value > high) {
    usage((std::string(what) + " must be a whole number from " + std::to_string(low) + " to " +
           std::to_string(high)).c_str());
  }
  return value;
}

class EdgeSet {
 public:
  explicit EdgeSet(int n) : n_(n) {}
  bool add(int x, int y) {
    if (x == y) return false;
    const auto key = std::minmax(x, y);
    if (!seen_.insert(key).second) return false;
    edges_.emplace_back(x, y);
    return true;
  }
  std::size_t size() const { return edges_.size(); }
  const std::vector<std::pair<int, int>>& edges() const { return edges_; }
  int n() const { return n_; }

 private:
  int n_;
  std::set<std::pair<int, int>> seen_;
  std::vector<std::pair<int, int>> edges_;
};

}  // namespace

int main(int argc, char** argv) {
  if (argc != 5) usage("expected four arguments");
  const auto seed = static_cast<std::uint64_t>(parse_number(argv[1], 0, 0x7fffffffL, "SEED"));
  const int n = static_cast<int>(parse_number(argv[2], 1, 2000, "N"));
  const long m_wanted = parse_number(argv[3], 0, 200000, "M");
  const std::string shape = argv[4];
  if (shape != "random" && shape != "path" && shape != "tree" && shape != "bipartite" && shape != "forest") {
    usage("unknown SHAPE");
  }

  std::mt19937_64 random(seed);
  auto below = [&](int bound) { return static_cast<int>(random() % static_cast<std::uint64_t>(bound)); };

  std::vector<int> order(n);
  for (int v = 0; v < n; ++v) order[v] = v + 1;
  std::shuffle(order.begin(), order.end(), random);

  EdgeSet edges(n);
  std::vector<int> side(n + 1, 0);
  const long all_pairs = static_cast<long>(n) * (n - 1) / 2;
  long room = std::min(m_wanted, all_pairs);
  if (shape == "bipartite") {
    for (int v = 1; v <= n; ++v) side[v] = below(2);
    long left = std::count(side.begin() + 1, side.end(), 0);
    const long across = left * (n - left);
    room = std::min(room, across);
  }

  if (shape == "path") {
    for (int i = 1; i < n && static_cast<long>(edges.size()) < room; ++i) edges.add(order[i - 1], order[i]);
  } else if (shape == "tree" || shape == "forest") {
    const int pieces = shape == "forest" ? 1 + below(std::max(1, n / 3)) : 1;
    for (int i = 1; i < n && static_cast<long>(edges.size()) < room; ++i) {
      if (i % std::max(1, n / pieces) == 0 && shape == "forest") continue;
      edges.add(order[below(i)], order[i]);
    }
    if (shape == "forest") room = static_cast<long>(edges.size());
  }
  // Dense requests are filled by scanning pairs, sparse ones by sampling.
  if (room > all_pairs / 2) {
    std::vector<std::pair<int, int>> pairs;
    for (int x = 1; x <= n; ++x) {
      for (int y = x + 1; y <= n; ++y) {
        if (shape != "bipartite" || side[x] != side[y]) pairs.emplace_back(x, y);
      }
    }
    std::shuffle(pairs.begin(), pairs.end(), random);
    for (const auto& [x, y] : pairs) {
      if (static_cast<long>(edges.size()) >= room) break;
      if (below(2) == 0) edges.add(x, y); else edges.add(y, x);
    }
  } else {
    while (static_cast<long>(edges.size()) < room) {
      const int x = 1 + below(n);
      const int y = 1 + below(n);
      if (shape == "bipartite" && side[x] == side[y]) continue;
      edges.add(x, y);
    }
  }

  const int mark_one_in = (seed % 2 == 0) ? 2 : std::max(2, n / 2);
  std::string out = std::to_string(n) + "\n";
  for (int v = 1; v <= n; ++v) {
    out += below(mark_one_in) == 0 ? '1' : '0';
    out += v == n ? '\n' : ' ';
  }
  out += std::to_string(edges.size()) + "\n";
  for (const auto& [x, y] : edges.edges()) out += std::to_string(x) + " " + std::to_string(y) + "\n";
  if (std::fwrite(out.data(), 1, out.size(), stdout) != out.size() || std::fflush(stdout) != 0) {
    std::fprintf(stderr, "random_task: cannot write the input: %s\n", std::strerror(errno));
    return 1;
  }
  return 0;
}
