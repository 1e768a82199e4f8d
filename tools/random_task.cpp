// random_task: writes one seeded random valid task input file to standard output.
//
//   random_task SEED N M SHAPE [CONSTRAINT...]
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
//
// Constraints, a subtask's words, make a file that meets them by how it is
// built, never by drawing again (a random graph is seldom a forest):
//   forest         no cycle: edges only between trees
//   bipartite      no odd cycle: edges only across a two-colouring
//   connected      a spanning tree first (N - 1 edges, so M must allow them)
//   no_isolated    every vertex paired first (ceil(N / 2) edges; N from 2)
//   max_marked=K   at most K marks (K from 0 to 2000)
// The shape still decides the rest, within them. Without a constraint the
// file is the one the same four arguments have always given.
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
  std::fprintf(stderr,
               "random_task: %s\nusage: random_task SEED N M random|path|tree|bipartite|forest"
               " [forest] [bipartite] [connected] [no_isolated] [max_marked=K]\n",
               why);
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

// What a subtask asks of the file; max_marked is -1 when not asked.
struct Constraints {
  bool forest = false;
  bool bipartite = false;
  bool connected = false;
  bool no_isolated = false;
  long max_marked = -1;
  bool any() const { return forest || bipartite || connected || no_isolated || max_marked >= 0; }
};

Constraints parse_constraints(int count, char** words) {
  Constraints constraints;
  bool seen_marked = false;
  for (int k = 0; k < count; ++k) {
    const std::string word = words[k];
    bool* flag = word == "forest"        ? &constraints.forest
                 : word == "bipartite"   ? &constraints.bipartite
                 : word == "connected"   ? &constraints.connected
                 : word == "no_isolated" ? &constraints.no_isolated
                                         : nullptr;
    const bool marked = word.rfind("max_marked=", 0) == 0;
    if (flag == nullptr && !marked) usage(("unknown constraint " + word).c_str());
    if (flag != nullptr ? *flag : seen_marked) usage((word + ": given twice").c_str());
    if (flag != nullptr) {
      *flag = true;
    } else {
      seen_marked = true;
      constraints.max_marked = parse_number(word.c_str() + std::strlen("max_marked="), 0, 2000, "max_marked");
    }
  }
  return constraints;
}

// Union-find over the vertices: which edges keep the graph a forest.
class Trees {
 public:
  explicit Trees(int n) : parent_(n + 1) {
    for (int v = 0; v <= n; ++v) parent_[v] = v;
  }
  int root(int v) {
    while (parent_[v] != v) v = parent_[v] = parent_[parent_[v]];
    return v;
  }
  bool apart(int x, int y) { return root(x) != root(y); }
  void join(int x, int y) { parent_[root(x)] = root(y); }

 private:
  std::vector<int> parent_;
};

// The file for SEED N M SHAPE under constraints. The edges that the
// constraints need come first (a spanning tree, or a pairing of every
// vertex), then the shape's own trees, all of them one forest; its
// two-colouring fixes the sides that bipartite keeps to; random pairs fill
// the rest, each only where forest or bipartite allows it. The marks are
// drawn as without constraints and then thinned to max_marked.
std::string constrained_task(std::uint64_t seed, int n, long m_wanted, const std::string& shape,
                             const Constraints& constraints) {
  if (constraints.no_isolated && n < 2) usage("no_isolated needs N of at least 2");
  const long least = constraints.connected ? n - 1 : constraints.no_isolated ? (n + 1) / 2 : 0;
  if (m_wanted < least) {
    usage(("M must be at least " + std::to_string(least) + " for " +
           (constraints.connected ? "connected" : "no_isolated") + " with N = " + std::to_string(n)).c_str());
  }

  std::mt19937_64 random(seed);
  auto below = [&](long bound) { return static_cast<int>(random() % static_cast<std::uint64_t>(bound)); };

  std::vector<int> order(n);
  for (int v = 0; v < n; ++v) order[v] = v + 1;
  std::shuffle(order.begin(), order.end(), random);

  EdgeSet edges(n);
  Trees trees(n);
  const auto tree_edge = [&](int x, int y) {
    if (!trees.apart(x, y)) return;
    trees.join(x, y);
    edges.add(x, y);
  };
  const long all_pairs = static_cast<long>(n) * (n - 1) / 2;
  long room = std::min(m_wanted, all_pairs);
  if (constraints.forest) room = std::min(room, static_cast<long>(n - 1));

  if (constraints.connected) {
    for (int i = 1; i < n; ++i) tree_edge(shape == "path" ? order[i - 1] : order[below(i)], order[i]);
  } else if (constraints.no_isolated) {
    for (int i = 1; i < n; i += 2) tree_edge(order[i - 1], order[i]);
    if (n % 2 == 1) tree_edge(order[n - 1], order[below(n - 1)]);
  }
  if (shape == "path" || shape == "tree" || shape == "forest") {
    const int pieces = shape == "forest" ? 1 + below(std::max(1, n / 3)) : 1;
    for (int i = 1; i < n && static_cast<long>(edges.size()) < room; ++i) {
      if (i % std::max(1, n / pieces) == 0 && shape == "forest") continue;
      tree_edge(shape == "path" ? order[i - 1] : order[below(i)], order[i]);
    }
    if (shape == "forest") room = static_cast<long>(edges.size());
  }

  // Sides: each tree two-coloured from its first vertex, which gets a random side.
  std::vector<std::vector<int>> next(n + 1);
  for (const auto& [x, y] : edges.edges()) {
    next[x].push_back(y);
    next[y].push_back(x);
  }
  std::vector<int> side(n + 1, -1);
  for (const int start : order) {
    if (side[start] >= 0) continue;
    side[start] = below(2);
    std::vector<int> reached = {start};
    for (std::size_t k = 0; k < reached.size(); ++k) {
      for (const int w : next[reached[k]]) {
        if (side[w] < 0) {
          side[w] = 1 - side[reached[k]];
          reached.push_back(w);
        }
      }
    }
  }
  // The bipartite shape keeps to the sides too, as it does without constraints.
  const bool across = constraints.bipartite || shape == "bipartite";
  const long left = std::count(side.begin() + 1, side.end(), 0);
  const long capacity = constraints.forest ? n - 1 : across ? left * (n - left) : all_pairs;
  room = std::min(room, capacity);

  // A forest stays one while each new edge joins two trees; a forest is
  // bipartite already, so its sides ask nothing more.
  const auto extra_edge = [&](int x, int y) {
    if (x == y) return;
    if (constraints.forest) {
      tree_edge(x, y);
    } else if (!across || side[x] != side[y]) {
      edges.add(x, y);
    }
  };
  const long placed = static_cast<long>(edges.size());
  // Filling most of what is left is done by scanning pairs, a little by sampling.
  if (room - placed > (capacity - placed) / 2) {
    std::vector<std::pair<int, int>> pairs;
    for (int x = 1; x <= n; ++x) {
      for (int y = x + 1; y <= n; ++y) {
        if (constraints.forest || !across || side[x] != side[y]) pairs.emplace_back(x, y);
      }
    }
    std::shuffle(pairs.begin(), pairs.end(), random);
    for (const auto& [x, y] : pairs) {
      if (static_cast<long>(edges.size()) >= room) break;
      if (below(2) == 0) extra_edge(x, y); else extra_edge(y, x);
    }
  } else {
    while (static_cast<long>(edges.size()) < room) extra_edge(1 + below(n), 1 + below(n));
  }

  // The needed edges first in the file would give them away.
  std::vector<std::pair<int, int>> listed = edges.edges();
  std::shuffle(listed.begin(), listed.end(), random);
  for (auto& edge : listed) {
    if (below(2) == 0) std::swap(edge.first, edge.second);
  }

  const int mark_one_in = (seed % 2 == 0) ? 2 : std::max(2, n / 2);
  std::vector<int> marks(n + 1, 0);
  std::vector<int> marked;
  for (int v = 1; v <= n; ++v) {
    marks[v] = below(mark_one_in) == 0 ? 1 : 0;
    if (marks[v] != 0) marked.push_back(v);
  }
  if (constraints.max_marked >= 0 && static_cast<long>(marked.size()) > constraints.max_marked) {
    std::shuffle(marked.begin(), marked.end(), random);
    for (std::size_t k = static_cast<std::size_t>(constraints.max_marked); k < marked.size(); ++k) {
      marks[marked[k]] = 0;
    }
  }

  std::string out = std::to_string(n) + "\n";
  for (int v = 1; v <= n; ++v) {
    out += marks[v] != 0 ? '1' : '0';
    out += v == n ? '\n' : ' ';
  }
  out += std::to_string(listed.size()) + "\n";
  for (const auto& [x, y] : listed) out += std::to_string(x) + " " + std::to_string(y) + "\n";
  return out;
}

int write_task(const std::string& out) {
  if (std::fwrite(out.data(), 1, out.size(), stdout) != out.size() || std::fflush(stdout) != 0) {
    std::fprintf(stderr, "random_task: cannot write the input: %s\n", std::strerror(errno));
    return 1;
  }
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 5) usage("expected four arguments, then any constraints");
  const auto seed = static_cast<std::uint64_t>(parse_number(argv[1], 0, 0x7fffffffL, "SEED"));
  const int n = static_cast<int>(parse_number(argv[2], 1, 2000, "N"));
  const long m_wanted = parse_number(argv[3], 0, 200000, "M");
  const std::string shape = argv[4];
  if (shape != "random" && shape != "path" && shape != "tree" && shape != "bipartite" && shape != "forest") {
    usage("unknown SHAPE");
  }
  const Constraints constraints = parse_constraints(argc - 5, argv + 5);
  if (constraints.any()) return write_task(constrained_task(seed, n, m_wanted, shape, constraints));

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
  return write_task(out);
}
