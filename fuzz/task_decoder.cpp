#include "task_decoder.h"

#include <algorithm>
#include <utility>
#include <vector>

namespace task_decoder {
namespace {

// The fuzzer's bytes as a stream of choices; 0 once they are used up.
class Choices {
 public:
  Choices(const std::uint8_t* data, std::size_t size) : data_(data), size_(size) {}

  // A number in [0, n), n >= 1; two bytes when n is above 256.
  std::uint32_t below(std::uint32_t n) {
    std::uint32_t raw = next();
    if (n > 256) raw = raw << 8 | next();
    return raw % n;
  }
  std::int64_t between(std::int64_t low, std::int64_t high) {
    return low + static_cast<std::int64_t>(below(static_cast<std::uint32_t>(high - low + 1)));
  }
  // True with probability about n / 16; a used-up stream says no.
  bool sometimes(std::uint32_t n) { return at_ < size_ && below(16) < n; }

 private:
  std::uint32_t next() { return at_ < size_ ? data_[at_++] : 0; }

  const std::uint8_t* data_;
  std::size_t size_;
  std::size_t at_ = 0;
};

// Where tambril's text-file buffer is refilled.
constexpr std::size_t kBuffer = 256;
// No file grows past this, whatever the choices: a harness holds it in memory.
constexpr std::size_t kMaxFile = 1 << 16;

// The rendering of numbers, separators and line ends, with the choices for
// the whole file made once and some of them varied per item.
class Layout {
 public:
  Layout(Choices& choices, bool lenient) : c_(choices), lenient_(lenient) {
    text.reserve(4096);
    line_end_ = c_.below(4);     // LF, CR LF, CR, or a mix
    separators_ = c_.below(4);   // one blank, runs of blanks and tabs, any C white space, any code 0..32
    forms_ = c_.below(4);        // decimal only, or other forms now and then
    straddles_ = c_.sometimes(4) ? 3 : 0;  // line ends across the buffer's boundaries
  }

  // Whether the layout keeps the task readable alike by both programs.
  bool plain() const { return plain_; }

  std::string text;

  void number(std::int64_t value) {
    const bool negative = value < 0;
    const std::uint64_t magnitude = negative ? 0 - static_cast<std::uint64_t>(value) : static_cast<std::uint64_t>(value);
    if (negative) {
      text += '-';
    } else if (forms_ > 0 && c_.sometimes(2)) {
      text += '+';
    }
    std::uint32_t form = 0;
    if (forms_ > 0 && c_.sometimes(forms_ * 2)) form = 1 + c_.below(lenient_ ? 8 : 2);
    if (text.size() > kMaxFile / 4) form = 0;  // long enough: nothing longer than needed
    if (form == 2 && long_tokens_ == 0) form = 1;
    switch (form) {
      case 1:  // leading zeros
        text.append(1 + c_.below(3), '0');
        in_base(magnitude, 10, false);
        return;
      case 2:  // more zeros than fit in one token of 255 characters
        --long_tokens_;
        text.append(250 + c_.below(12), '0');
        in_base(magnitude, 10, false);
        plain_ = false;
        return;
      case 3:
        text += '$';
        in_base(magnitude, 16, c_.sometimes(8));
        break;
      case 4:
        text += c_.sometimes(8) ? "0x" : "0X";
        in_base(magnitude, 16, c_.sometimes(8));
        break;
      case 5:
        text += '%';
        in_base(magnitude, 2, false);
        break;
      case 6:
        text += '&';
        in_base(magnitude, 8, false);
        break;
      case 7:  // the prefix alone, or a sign after it: malformed
        text += c_.sometimes(8) ? "$" : "$-1";
        break;
      default:
        in_base(magnitude, 10, false);
        return;
    }
    plain_ = false;
  }

  // Between two numbers on one line.
  void gap() {
    switch (separators_) {
      case 0:
        text += ' ';
        return;
      case 1:
        run_of(" \t");
        return;
      case 2:
        run_of(" \t\v\f");
        return;
      default: {
        // Any code up to 32 that is not a line end nor code 26.
        const std::uint32_t length = 1 + c_.below(3);
        for (std::uint32_t i = 0; i < length; ++i) {
          char code = static_cast<char>(c_.below(33));
          if (code == '\n' || code == '\r' || code == 26) code = ' ';
          text += code;
        }
        const bool white = std::all_of(text.end() - length, text.end(), [](char ch) {
          return ch == ' ' || (ch >= '\t' && ch <= '\r');
        });
        if (!white) plain_ = false;
      }
    }
  }

  void line_end() {
    if (straddles_ > 0 && c_.sometimes(8)) {
      --straddles_;
      // The line end's first character lands last in a buffer.
      const std::size_t pad = (kBuffer - 1 + kBuffer - text.size() % kBuffer) % kBuffer;
      if (text.size() + pad < kMaxFile / 8) text.append(pad, ' ');
    }
    std::uint32_t style = line_end_ == 3 ? c_.below(3) : line_end_;
    text += style == 0 ? "\n" : style == 1 ? "\r\n" : "\r";
  }

  // Text after the last number of a line, which tambril skips.
  void trailing_text() {
    static const char* const kTails[] = {" 9", " junk", " 1 2", " $", "\t7 x", " -3"};
    const char* tail = kTails[c_.below(6)];
    if (straddles_ > 0 && c_.sometimes(8)) {
      // The text to skip runs across the end of a buffer: its first
      // character lands among the buffer's last three.
      --straddles_;
      const std::size_t first = text.size() + 1;
      const std::size_t pad = (2 * kBuffer - 1 - c_.below(3) - first % kBuffer) % kBuffer;
      if (text.size() + pad < kMaxFile / 8) text.append(pad, ' ');
    }
    text += tail;
    plain_ = false;
  }

  void ctrl_z() {
    text.insert(c_.below(static_cast<std::uint32_t>(text.size()) + 1), 1, static_cast<char>(26));
    plain_ = false;
  }

  void not_plain() { plain_ = false; }

 private:
  void in_base(std::uint64_t value, unsigned base, bool lower) {
    const char* digits = lower ? "0123456789abcdef" : "0123456789ABCDEF";
    char out[64];
    char* at = out + sizeof out;
    do {
      *--at = digits[value % base];
      value /= base;
    } while (value != 0);
    text.append(at, static_cast<std::size_t>(out + sizeof out - at));
  }

  void run_of(const char* set) {
    const std::size_t kinds = std::char_traits<char>::length(set);
    const std::uint32_t length = 1 + c_.below(3);
    for (std::uint32_t i = 0; i < length; ++i) text += set[c_.below(static_cast<std::uint32_t>(kinds))];
  }

  Choices& c_;
  bool lenient_;
  std::uint32_t line_end_;
  std::uint32_t separators_;
  std::uint32_t forms_;
  int straddles_;         // padded line ends still to come
  int long_tokens_ = 2;   // numbers longer than a token still to come
  bool plain_ = true;
};

using Edge = std::pair<std::int64_t, std::int64_t>;

// N's line, the marks (now and then spread over lines), M's line.
void write_head(Layout& out, Choices& c, std::int64_t n, const std::vector<std::int64_t>& marks, std::int64_t m,
                bool head_tails) {
  out.number(n);
  if (head_tails && c.sometimes(1)) out.trailing_text();
  out.line_end();
  const bool spread = c.sometimes(3);
  for (std::size_t i = 0; i < marks.size(); ++i) {
    if (i > 0) {
      if (spread && c.sometimes(4)) {
        out.line_end();
      } else {
        out.gap();
      }
    }
    out.number(marks[i]);
  }
  out.line_end();
  out.number(m);
  if (head_tails && c.sometimes(1)) out.trailing_text();
  out.line_end();
}

void write_edge(Layout& out, Choices& c, const Edge& edge, bool tails) {
  out.number(edge.first);
  if (c.sometimes(1)) {
    out.line_end();  // an edge over two lines
  } else {
    out.gap();
  }
  out.number(edge.second);
  if (tails && c.sometimes(1)) out.trailing_text();
  out.line_end();
}

// Random edges on `ends`, or a path through them, or a cycle.
std::vector<Edge> shape_edges(Choices& c, const std::vector<std::int64_t>& ends, std::uint32_t max_extra) {
  std::vector<Edge> edges;
  if (ends.empty()) return edges;
  std::vector<std::int64_t> order = ends;
  for (std::size_t i = order.size(); i > 1; --i) std::swap(order[i - 1], order[c.below(static_cast<std::uint32_t>(i))]);
  const std::uint32_t shape = c.below(4);
  if (shape == 1 || shape == 2) {
    for (std::size_t i = 0; i + 1 < order.size(); ++i) edges.emplace_back(order[i], order[i + 1]);
    if (shape == 2 && order.size() >= 3) edges.emplace_back(order.back(), order.front());
  } else if (shape == 3) {
    for (std::size_t i = 1; i < order.size(); ++i) edges.emplace_back(order[c.below(static_cast<std::uint32_t>(i))], order[i]);
  }
  const std::uint32_t extra = c.below(max_extra + 1);
  for (std::uint32_t e = 0; e < extra; ++e) {
    edges.emplace_back(ends[c.below(static_cast<std::uint32_t>(ends.size()))],
                       ends[c.below(static_cast<std::uint32_t>(ends.size()))]);
  }
  for (std::size_t i = edges.size(); i > 1; --i) std::swap(edges[i - 1], edges[c.below(static_cast<std::uint32_t>(i))]);
  for (Edge& edge : edges) {
    if (c.sometimes(8)) std::swap(edge.first, edge.second);
  }
  return edges;
}

Decoded plain(const std::uint8_t* data, std::size_t size) {
  return {std::string(reinterpret_cast<const char*>(data) + 1, size - 1), false};
}

}  // namespace

Decoded tambril_task(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return {};
  if (data[0] % 2 == 0) return plain(data, size);
  Choices c(data + 1, size - 1);
  Layout out(c, true);

  std::int64_t n;
  std::vector<std::int64_t> marks;
  std::vector<std::int64_t> light;  // vertices whose marks may change
  if (c.sometimes(1)) {
    // Fixed marks that sum to near 65535 around a few marks of 0 and 1: the
    // first count above 65535 may come late, or never.
    const std::int64_t fixed = 257 + c.below(3);
    const std::int64_t changeable = 1 + c.below(12);
    n = fixed + changeable;
    std::int64_t excess = 255 * fixed - (65535 - static_cast<std::int64_t>(c.below(14)));
    marks.assign(static_cast<std::size_t>(n), 255);
    std::vector<std::int64_t> slots;
    for (std::int64_t v = 1; v <= n; ++v) slots.push_back(v);
    const std::uint32_t placement = c.below(3);  // first, last, or anywhere
    if (placement == 2) {
      for (std::size_t i = slots.size(); i > 1; --i) std::swap(slots[i - 1], slots[c.below(static_cast<std::uint32_t>(i))]);
    } else if (placement == 1) {
      std::reverse(slots.begin(), slots.end());
    }
    for (std::int64_t k = 0; k < changeable; ++k) {
      light.push_back(slots[static_cast<std::size_t>(k)]);
      marks[static_cast<std::size_t>(slots[static_cast<std::size_t>(k)] - 1)] = c.sometimes(5) ? 1 : 0;
    }
    for (std::int64_t k = changeable; k < n && excess > 0; ++k) {
      std::int64_t& mark = marks[static_cast<std::size_t>(slots[static_cast<std::size_t>(k)] - 1)];
      const std::int64_t lower = std::min<std::int64_t>(excess, mark - 2);
      mark -= lower;
      excess -= lower;
    }
  } else {
    n = c.below(13);
    if (c.sometimes(1)) {
      static const std::int64_t kFaults[] = {2001, 2002, 65535, 65536, 4294967295LL, 4294967296LL};
      n = kFaults[c.below(6)];
    }
    for (std::int64_t v = 1; v <= std::min<std::int64_t>(n, 12); ++v) {
      const std::uint32_t kind = c.below(32);
      std::int64_t mark = kind < 16 ? 0 : kind < 28 ? 1 : kind < 31 ? c.between(2, 255) : c.between(256, 300);
      marks.push_back(mark);
      if (mark <= 1) light.push_back(v);
    }
    if (c.sometimes(1)) {
      if (c.sometimes(8)) {
        marks.push_back(1);  // one mark too many: read as M
      } else if (!marks.empty()) {
        marks.pop_back();  // one too few: M is read as the last mark
      }
      out.not_plain();
    }
  }

  // Edges mostly among the marks that may change; some to other vertices, to
  // vertices above N or out of range, loops and repeated pairs.
  std::vector<Edge> edges = shape_edges(c, light, 2 * static_cast<std::uint32_t>(light.size()) + 2);
  const std::uint32_t odd_ones = c.sometimes(6) ? 1 + c.below(4) : 0;
  for (std::uint32_t k = 0; k < odd_ones; ++k) {
    const auto end = [&]() -> std::int64_t {
      const std::uint32_t kind = c.below(16);
      if (kind < 6 && n >= 1) return c.between(1, std::min<std::int64_t>(n, 2000));
      if (kind < 12) return c.between(std::min<std::int64_t>(n + 1, 2000), 2000);
      static const std::int64_t kFaults[] = {0, 2001, 65535, 65536};
      if (kind < 15) return kFaults[c.below(4)];
      return 4294967296LL;
    };
    const std::uint32_t kind = c.below(4);
    if (kind == 0) {
      const std::int64_t v = end();
      edges.emplace_back(v, v);
    } else if (kind == 1 && !edges.empty()) {
      Edge again = edges[c.below(static_cast<std::uint32_t>(edges.size()))];
      if (c.sometimes(8)) std::swap(again.first, again.second);
      edges.insert(edges.begin() + c.below(static_cast<std::uint32_t>(edges.size()) + 1), again);
    } else {
      edges.insert(edges.begin() + c.below(static_cast<std::uint32_t>(edges.size()) + 1), Edge{end(), end()});
    }
  }

  std::int64_t m = static_cast<std::int64_t>(edges.size());
  if (c.sometimes(2)) {
    const std::uint32_t kind = c.below(4);
    m = kind == 0 ? m + 1 + c.below(3) : kind == 1 ? std::max<std::int64_t>(0, m - 1 - c.below(3)) : kind == 2 ? -c.between(1, 5) : 0;
    out.not_plain();
  }

  write_head(out, c, n, marks, m, true);
  for (const Edge& edge : edges) write_edge(out, c, edge, true);
  if (c.sometimes(1)) out.ctrl_z();
  if (c.sometimes(1) && !out.text.empty()) out.text.pop_back();

  // Valid for the validating solver too?  Marks 0 and 1 only, ends within N,
  // no loop, no pair twice.
  bool valid = n >= 1 && n <= 2000 && static_cast<std::int64_t>(marks.size()) == n && m == static_cast<std::int64_t>(edges.size());
  for (std::int64_t mark : marks) valid = valid && mark <= 1;
  for (std::size_t i = 0; valid && i < edges.size(); ++i) {
    const auto [x, y] = edges[i];
    valid = x >= 1 && x <= n && y >= 1 && y <= n && x != y;
    for (std::size_t j = 0; valid && j < i; ++j) {
      valid = !(edges[j] == edges[i] || edges[j] == Edge{y, x});
    }
  }
  const bool same = valid && out.plain();
  return {std::move(out.text), same};
}

Decoded solution_task(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return {};
  if (data[0] % 2 == 0) return plain(data, size);
  Choices c(data + 1, size - 1);
  Layout out(c, c.sometimes(2));

  std::int64_t n = 1 + c.below(40);
  if (c.sometimes(2)) {
    static const std::int64_t kBounds[] = {0, 1, 2000, 2001};
    n = kBounds[c.below(4)];
  }
  std::vector<std::int64_t> marks;
  const std::uint32_t odds = 1 + c.below(4);
  for (std::int64_t v = 1; v <= n; ++v) marks.push_back(c.below(odds) == 0 ? 1 : 0);

  // Distinct pairs in random order and orientation; a few tens at most.
  std::vector<Edge> edges;
  const std::uint32_t wanted = n >= 2 ? c.below(std::min<std::uint32_t>(60, static_cast<std::uint32_t>(n * (n - 1) / 2)) + 1) : 0;
  if (wanted > 0) {
    std::vector<std::int64_t> ends;
    for (std::int64_t v = 1; v <= std::min<std::int64_t>(n, 40); ++v) ends.push_back(v);
    if (n > 40) {
      for (std::int64_t k = 0; k < 20; ++k) ends.push_back(c.between(41, n));
    }
    for (const Edge& edge : shape_edges(c, ends, wanted)) {
      if (edges.size() >= 60 || edge.first == edge.second) continue;
      const bool seen = std::any_of(edges.begin(), edges.end(), [&](const Edge& e) {
        return e == edge || e == Edge{edge.second, edge.first};
      });
      if (!seen) edges.push_back(edge);
    }
  }
  std::int64_t m = static_cast<std::int64_t>(edges.size());

  // Damage, in the ways a file gets damaged.
  bool damaged = false;
  std::string tail;
  bool truncate = false;
  const std::uint32_t damages = c.sometimes(10) ? 1 + c.below(2) : 0;
  for (std::uint32_t k = 0; k < damages; ++k) {
    damaged = true;
    static const std::int64_t kOut[] = {-1, 0, 2, 2001, 200001, 2147483647, 2147483648LL, 99999999999LL, -2147483649LL};
    switch (c.below(10)) {
      case 0:  // a value out of range
        switch (c.below(4)) {
          case 0:
            n = kOut[c.below(9)];
            break;
          case 1:
            if (!marks.empty()) marks[c.below(static_cast<std::uint32_t>(marks.size()))] = kOut[c.below(9)];
            break;
          case 2:
            m = kOut[c.below(9)];
            break;
          default:
            if (!edges.empty()) {
              Edge& edge = edges[c.below(static_cast<std::uint32_t>(edges.size()))];
              (c.sometimes(8) ? edge.first : edge.second) = c.sometimes(8) ? n + 1 : kOut[c.below(9)];
            }
        }
        break;
      case 1:  // a number missing
        if (c.sometimes(8) && !marks.empty()) {
          marks.erase(marks.begin() + c.below(static_cast<std::uint32_t>(marks.size())));
        } else {
          m += 1 + c.below(2);
        }
        break;
      case 2:  // a number extra
        if (c.sometimes(8)) {
          marks.push_back(c.below(2));
        } else {
          m = std::max<std::int64_t>(0, m - 1);
        }
        break;
      case 3:  // a repeated pair, either order
        if (!edges.empty()) {
          Edge again = edges[c.below(static_cast<std::uint32_t>(edges.size()))];
          if (c.sometimes(8)) std::swap(again.first, again.second);
          edges.insert(edges.begin() + c.below(static_cast<std::uint32_t>(edges.size()) + 1), again);
          ++m;
        }
        break;
      case 4:  // a loop
        if (n >= 1) {
          const std::int64_t v = c.between(1, std::min<std::int64_t>(n, 2000));
          edges.insert(edges.begin() + c.below(static_cast<std::uint32_t>(edges.size()) + 1), Edge{v, v});
          ++m;
        }
        break;
      case 5: {  // junk after the last edge
        static const char* const kJunk[] = {"1", "x", "-", "+", " 0", "$1", "\x1a", "\x01"};
        tail = kJunk[c.below(8)];
        break;
      }
      case 6:  // a token that is no number where one is expected
        out.text.clear();
        out.number(n);
        out.line_end();
        out.text += c.sometimes(8) ? "x" : "+";
        out.line_end();
        break;
      case 7:
        truncate = true;
        break;
      case 8:
        out.trailing_text();
        break;
      default:
        out.not_plain();  // code 26 somewhere, below
        break;
    }
  }

  const std::string prefix = out.text;  // a damaged beginning, if any
  out.text.clear();
  write_head(out, c, n, marks, m, false);
  for (const Edge& edge : edges) write_edge(out, c, edge, damaged);
  out.text = prefix + out.text + tail;
  if (damaged && !out.plain() && c.sometimes(4)) out.ctrl_z();
  if (truncate && !out.text.empty()) out.text.resize(c.below(static_cast<std::uint32_t>(out.text.size())));
  const bool same = !damaged && n >= 1 && n <= 2000 && out.plain();
  return {std::move(out.text), same};
}

}  // namespace task_decoder
