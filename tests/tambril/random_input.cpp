/*
 * Builds input texts for the program under test, from digits that read cleanly to pure noise. Each
 * generator starts its own Rng from the seed and takes its random choices from that one stream, so
 * adding, dropping or moving a draw changes what the same seed produces after that point. The task
 * generators write the vertex count, the marks, the edge count and then the edges; the two with
 * random edge sets gather the edges first, because the count written before them depends on the
 * result. Tokens stay strings in the lenient generator so that malformed ones can stand among
 * numbers.
 */
#include "random_input.h"

#include <algorithm>
#include <set>
#include <utility>
#include <vector>

namespace random_input {

// The state itself only moves by a fixed odd step, wrapping modulo 2^64, so it passes through all
// 2^64 values before repeating. The mixing works on the copy z and never feeds back into the
// state.
std::uint64_t Rng::next() {
  std::uint64_t z = (state_ += 0x9E3779B97F4A7C15ull);
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
  return z ^ (z >> 31);
}

// Needs high >= low: the modulus is the number of values in the range, and high = low - 1 would
// make it zero. For between(6, 10) the remainder is 0 to 4 and the result 6 to 10. A range of one
// value still uses up a draw.
std::int64_t Rng::between(std::int64_t low, std::int64_t high) {
  return low + static_cast<std::int64_t>(next() % static_cast<std::uint64_t>(high - low + 1));
}

namespace {

std::string number(std::int64_t value) { return std::to_string(value); }

// The limits are cumulative: 78% of marks are 0 or 1, 12% are 2 to 4, 7% reach up to 255, 2% are
// too large and 1% is no unsigned number at all.
std::string mark_value(Rng& rng) {
  const int kind = static_cast<int>(rng.between(1, 100));
  if (kind <= 78) return number(rng.chance(45) ? 1 : 0);
  if (kind <= 90) return number(rng.between(2, 4));
  if (kind <= 97) return number(rng.between(5, 255));
  if (kind <= 99) return number(rng.between(256, 300));  // 201
  return rng.chance(50) ? "x" : "-1";                    // 106
}

// With n = 0 there is no vertex to pick, so the first case is passed over and its share falls to
// the next one, which then gives 1 to 2000. The lower bound there stops at 2000 to keep the range
// from turning round when n is 2000 or more.
std::string edge_end(Rng& rng, std::int64_t n) {
  const int kind = static_cast<int>(rng.between(1, 100));
  if (kind <= 88 && n >= 1) return number(rng.between(1, n));
  if (kind <= 97) return number(rng.between(n + 1 > 2000 ? 2000 : n + 1, 2000));  // stored, no effect
  const std::int64_t faults[] = {0, 2001, 65535, 65536};
  if (kind <= 99) return number(faults[rng.between(0, 3)]);  // 201
  return "4294967296";                                     // 106
}

}  // namespace

std::string lenient_task(std::uint64_t seed) {
  Rng rng(seed);
  // A path through all vertices, marked at one end, spreads past step 5 when
  // it has 6 vertices or more, and the loop runs until W wraps.
  bool long_path = false;
  std::int64_t n;
  const int size_kind = static_cast<int>(rng.between(1, 100));
  if (size_kind <= 3) {
    n = 0;
  } else if (size_kind <= 5) {
    n = rng.between(2001, 2002);  // the 2001st mark fails, read or not
  } else if (size_kind <= 6) {
    // Too large for 16 bits, so the load stops at N, before it reads a mark.
    n = rng.between(65536, 70000);
  } else if (size_kind <= 36) {
    n = rng.between(6, 10);
    long_path = true;
  } else {
    n = rng.between(1, 8);
  }
  // A larger n still gets only ten marks, which keeps the file small; the reader takes the tokens
  // after them as further marks, then zeros at the end of the data.
  const std::int64_t listed = std::min<std::int64_t>(n, 10);  // vertices written out
  std::vector<std::int64_t> order;
  for (std::int64_t v = 1; v <= listed; ++v) order.push_back(v);
  // Fisher-Yates shuffle from the back; with no or one vertex the loop does not run.
  for (std::size_t i = order.size(); i > 1; --i) {
    std::swap(order[i - 1], order[static_cast<std::size_t>(rng.between(0, static_cast<std::int64_t>(i) - 1))]);
  }

  std::string text = number(n);
  if (rng.chance(10)) text += " 7 x";  // skipped with the rest of N's line
  text += "\n";

  std::vector<std::string> marks;
  for (std::int64_t v = 1; v <= listed; ++v) marks.push_back(mark_value(rng));
  if (long_path) {
    for (std::string& mark : marks) {
      // Clears every 1, and most other values, so that the end of the path set below is the only
      // vertex that starts with a mark of 1.
      if (mark == "1" || rng.chance(70)) mark = "0";
    }
    marks[static_cast<std::size_t>(order.front() - 1)] = "1";
  }
  if (n <= 10 && rng.chance(6)) {
    if (rng.chance(50)) {
      marks.push_back("1");  // one too many: read as M
    } else if (!marks.empty()) {
      marks.pop_back();  // one too few: M is read as the last mark
    }
  }
  const bool spread = rng.chance(20);
  for (std::size_t i = 0; i < marks.size(); ++i) {
    // Marks are read token by token with no line skipping between them, so a line feed here
    // separates them just as a space does.
    if (i > 0) text += spread && rng.chance(40) ? '\n' : ' ';
    text += marks[i];
  }
  if (rng.chance(3)) return text;  // the file ends after the marks
  text += '\n';

  std::vector<std::pair<std::string, std::string>> edges;
  if (long_path) {
    // Joins neighbours in the shuffled order, which makes order.front(), the marked vertex, one
    // end of the path.
    for (std::size_t i = 0; i + 1 < order.size(); ++i) edges.emplace_back(number(order[i]), number(order[i + 1]));
  }
  // A long path gets at most two more edges, since many shortcuts would let the marks spread too
  // fast.
  const std::int64_t extra = long_path ? rng.between(0, 2) : n >= 1 ? rng.between(0, n <= 2 ? 4 : 16) : rng.between(0, 2);
  for (std::int64_t e = 0; e < extra; ++e) {
    std::string x = edge_end(rng, n);
    std::string y = edge_end(rng, n);
    const int kind = static_cast<int>(rng.between(1, 100));
    if (kind <= 8) {
      y = x;  // a loop
    } else if (kind <= 18 && !edges.empty()) {
      // May also pick an edge of the path, as those are already in the list.
      const auto& again = edges[static_cast<std::size_t>(rng.between(0, static_cast<std::int64_t>(edges.size()) - 1))];
      x = again.first;
      y = again.second;
    }
    edges.emplace_back(x, y);
  }
  for (std::size_t i = edges.size(); i > 1; --i) {
    std::swap(edges[i - 1], edges[static_cast<std::size_t>(rng.between(0, static_cast<std::int64_t>(i) - 1))]);
  }

  const std::int64_t written = static_cast<std::int64_t>(edges.size());
  std::int64_t m = written;
  const int count_kind = static_cast<int>(rng.between(1, 100));
  if (count_kind <= 4) {
    m = written + 1;  // one edge missing: read as 0 0
  } else if (count_kind <= 7) {
    m = std::max<std::int64_t>(0, written - 2);  // the last lines are never read
  } else if (count_kind <= 10) {
    // M is read as a signed number, so a negative count is accepted and the edge loop runs no
    // times.
    m = -rng.between(1, 5);
  }
  text += number(m);
  if (rng.chance(8)) text += " 3 1";  // skipped with the rest of M's line
  text += '\n';

  for (auto [x, y] : edges) {
    if (rng.chance(50)) std::swap(x, y);
    text += x;
    text += rng.chance(3) ? '\n' : ' ';  // an edge over two lines
    text += y;
    // Whatever follows the second end is skipped with the rest of the line, so even "junk" raises
    // no error.
    const int tail = static_cast<int>(rng.between(1, 100));
    if (tail <= 4) {
      text += " 9";
    } else if (tail <= 6) {
      text += " junk";
    } else if (tail <= 8) {
      // A second edge on the line.
      text += ' ';
      text += edge_end(rng, n);
      text += ' ';
      text += edge_end(rng, n);
    }
    text += '\n';
  }
  if (rng.chance(10)) text.pop_back();  // no line feed at the end
  return text;
}

std::string heavy_task(std::uint64_t seed) {
  Rng rng(seed);
  const std::int64_t light = rng.between(2, 8);  // vertices with marks 0 and 1
  // 257 marks of 255 add up to 65535, the largest total SUM can hold.
  const std::int64_t heavy = 257;
  const std::int64_t n = light + heavy;
  // The heavy marks add up to 65535 - d, so a step overflows SUM exactly when
  // more than d marks of 1 are out.
  const std::int64_t d = rng.between(0, light);

  std::vector<std::int64_t> marks(static_cast<std::size_t>(n), 255);
  std::vector<std::int64_t> light_vertices;
  std::vector<std::size_t> slots(static_cast<std::size_t>(n));
  // Shuffled positions: the first `light` entries become the light vertices, all distinct, and the
  // entry after them is the heavy vertex that is lowered by d.
  for (std::size_t i = 0; i < slots.size(); ++i) slots[i] = i;
  for (std::size_t i = slots.size() - 1; i > 0; --i) {
    std::swap(slots[i], slots[static_cast<std::size_t>(rng.between(0, static_cast<std::int64_t>(i)))]);
  }
  for (std::int64_t k = 0; k < light; ++k) {
    const std::size_t slot = slots[static_cast<std::size_t>(k)];
    marks[slot] = rng.chance(40) ? 1 : 0;
    light_vertices.push_back(static_cast<std::int64_t>(slot) + 1);
  }
  // With d = 2 the heavy marks total 65533: two marks of 1 still fit, a third makes 65536. As d is
  // at most 8, this mark stays at 247 or more and the steps, which change only marks of 0 and 1,
  // leave it alone.
  marks[slots[static_cast<std::size_t>(light)]] -= d;

  std::string text = number(n) + "\n";
  for (std::size_t i = 0; i < marks.size(); ++i) {
    if (i > 0) text += ' ';
    text += number(marks[i]);
  }
  text += '\n';
  const std::int64_t edges = rng.between(0, 2 * light);
  text += number(edges) + "\n";
  for (std::int64_t e = 0; e < edges; ++e) {
    // Mostly between light vertices; an edge to a heavy one changes nothing.
    const auto end = [&] {
      return rng.chance(90) ? light_vertices[static_cast<std::size_t>(rng.between(0, light - 1))] : rng.between(1, n);
    };
    text += number(end()) + " " + number(end()) + "\n";
  }
  return text;
}

ValidTask valid_task(std::uint64_t seed) {
  Rng rng(seed);
  const int size_kind = static_cast<int>(rng.between(1, 100));
  const std::int64_t n = size_kind <= 2 ? rng.between(1000, 2000) : size_kind <= 15 ? rng.between(30, 200) : rng.between(1, 30);
  const std::int64_t max_pairs = n * (n - 1) / 2;

  // Pairs are stored with the smaller end first, so an edge and its reverse count as one. With n =
  // 1 the set stays empty for every shape.
  std::set<std::pair<std::int64_t, std::int64_t>> pairs;
  const int shape = static_cast<int>(rng.between(1, 4));
  if (shape == 1 && n >= 2) {
    // Paths and cycles, so that the marks travel for a while.
    std::vector<std::int64_t> order(static_cast<std::size_t>(n));
    for (std::int64_t v = 0; v < n; ++v) order[static_cast<std::size_t>(v)] = v + 1;
    for (std::size_t i = order.size() - 1; i > 0; --i) {
      std::swap(order[i], order[static_cast<std::size_t>(rng.between(0, static_cast<std::int64_t>(i)))]);
    }
    for (std::size_t i = 0; i + 1 < order.size(); ++i) {
      // A link left out now and then splits the path into pieces.
      if (rng.chance(95)) pairs.emplace(std::min(order[i], order[i + 1]), std::max(order[i], order[i + 1]));
    }
    // Closes the path into a cycle; with two vertices this would only repeat their single link.
    if (n >= 3 && rng.chance(50)) pairs.emplace(std::min(order.front(), order.back()), std::max(order.front(), order.back()));
  } else if (shape == 2 && n >= 2) {
    // Bipartite: edges only between odd and even vertices.
    const std::int64_t wanted = std::min<std::int64_t>(rng.between(0, 2 * n), max_pairs / 2);
    // Draws of equal parity and repeats add nothing, so the number of tries is bounded. Falling
    // short of the target is harmless because the count written out is the size of the set.
    for (std::int64_t tries = 0; tries < 4 * wanted + 8 && static_cast<std::int64_t>(pairs.size()) < wanted; ++tries) {
      std::int64_t x = rng.between(1, n);
      std::int64_t y = rng.between(1, n);
      // An even sum means equal parity, which also rules out loops.
      if ((x + y) % 2 == 0) continue;
      pairs.emplace(std::min(x, y), std::max(x, y));
    }
  } else if (n >= 2) {
    // The limit lets the loop below finish: two vertices have just one pair, however many edges
    // were drawn.
    const std::int64_t wanted = std::min<std::int64_t>(shape == 3 ? rng.between(0, n + 2) : rng.between(0, 4 * n), max_pairs);
    while (static_cast<std::int64_t>(pairs.size()) < wanted) {
      const std::int64_t x = rng.between(1, n);
      const std::int64_t y = rng.between(1, n);
      if (x != y) pairs.emplace(std::min(x, y), std::max(x, y));
    }
  }

  ValidTask task{number(n) + "\n", 0};
  std::vector<int> marks(static_cast<std::size_t>(n), 0);
  const std::int64_t wanted_marks = rng.between(1, std::min<std::int64_t>(n, 3));
  // Draws may hit the same vertex, so there can be fewer marks than wanted_marks but at least one;
  // initial_marks is therefore summed from the vector.
  for (std::int64_t k = 0; k < wanted_marks; ++k) marks[static_cast<std::size_t>(rng.between(0, n - 1))] = 1;
  for (std::size_t i = 0; i < marks.size(); ++i) {
    if (i > 0) task.text += ' ';
    task.text += number(marks[i]);
    task.initial_marks += static_cast<unsigned>(marks[i]);
  }
  task.text += '\n';
  task.text += number(static_cast<std::int64_t>(pairs.size()));
  task.text += '\n';
  // The set yields its pairs in ascending order, so they are copied out to be shuffled.
  std::vector<std::pair<std::int64_t, std::int64_t>> edges(pairs.begin(), pairs.end());
  for (std::size_t i = edges.size(); i > 1; --i) {
    std::swap(edges[i - 1], edges[static_cast<std::size_t>(rng.between(0, static_cast<std::int64_t>(i) - 1))]);
  }
  for (auto [x, y] : edges) {
    if (rng.chance(50)) std::swap(x, y);
    task.text += number(x) + " " + number(y) + "\n";
  }
  return task;
}

std::string garbage(std::uint64_t seed) {
  Rng rng(seed);
  static const char kCommon[] = "0123456789012345678901234567890123456789    \n\n\n";
  static const char kRare[] = "\r\t-+$%&xX.aAfF";
  std::string text;
  const std::int64_t length = rng.between(0, 60);
  for (std::int64_t i = 0; i < length; ++i) {
    const int kind = static_cast<int>(rng.between(1, 100));
    if (kind <= 85) {
      // sizeof counts the closing zero byte, so the last usable index is sizeof - 2. Repeated
      // characters in the table are drawn more often.
      text += kCommon[rng.between(0, sizeof kCommon - 2)];
    } else if (kind <= 98) {
      text += kRare[rng.between(0, sizeof kRare - 2)];
    } else {
      // To the reader code 0 is one more separator, while code 26 ends the data and hides what
      // follows.
      text += rng.chance(50) ? '\0' : '\x1a';
    }
  }
  return text;
}

}  // namespace random_input
