#include "layout.h"

#include <algorithm>
#include <cstring>

#include "block_buffer.h"
#include "pair_stream.h"
#include "random_source.h"

namespace gen {

const std::vector<LayoutName>& Layouts() {
  static const std::vector<LayoutName> layouts = {
      {Layout::kCanonical, "canonical", true},   {Layout::kCrLf, "crlf", true},
      {Layout::kCr, "cr", true},                 {Layout::kSpaces, "spaces", true},
      {Layout::kMarksLines, "marks_lines", true}, {Layout::kSplitEdges, "split_edges", true},
      {Layout::kZeros, "zeros", true},           {Layout::kPlus, "plus", true},
      {Layout::kOneLine, "one_line", false},     {Layout::kMarksAfterN, "marks_after_n", false},
      {Layout::kEdgeOnMLine, "edge_on_m_line", false}, {Layout::kTwoEdgesALine, "two_edges_a_line", false},
      {Layout::kCtrlZ, "ctrlz", false},
  };
  return layouts;
}

std::vector<std::string> LayoutNames(bool same_reading_only) {
  std::vector<std::string> names;
  for (const LayoutName& entry : Layouts()) {
    if (entry.same_reading || !same_reading_only) names.push_back(entry.name);
  }
  return names;
}

Layout LayoutNamed(const std::string& name) {
  for (const LayoutName& entry : Layouts()) {
    if (name == entry.name) return entry.layout;
  }
  return Layout::kCanonical;
}

namespace {

// Appends the file's bytes; one object per file.
class Writer {
 public:
  Writer(const Task& task, Layout layout, std::uint64_t seed, const Sink& sink)
      : task_(task),
        layout_(layout),
        spaces_(seed ^ 0x5350414345530000ULL),
        next_(task.replaced.begin()),
        sink_(sink),
        out_(FileSizeGuess(task)) {
    eol_ = layout == Layout::kCrLf ? "\r\n" : layout == Layout::kCr ? "\r" : "\n";
  }

  bool Write() {
    // Drawn edges are kept only where they are not written a line at a time.
    if (task_.stream && !PlainEdges()) {
      drawn_.reserve(task_.EdgeCount());
      for (std::size_t e = 0; e < task_.EdgeCount(); ++e) drawn_.push_back(task_.stream->Next());
      edges_ = &drawn_;
    }
    if (layout_ == Layout::kSpaces) out_.Append(" \n");
    const bool one_line = layout_ == Layout::kOneLine;
    if (!Token(task_.n, one_line || layout_ == Layout::kMarksAfterN ? Blank() : Eol())) return Finish();
    for (int v = 1; v <= task_.n; ++v) {
      const bool line_ends = v == task_.n || (layout_ == Layout::kMarksLines && v % 10 == 0);
      if (!Token(task_.marks[v], line_ends && !one_line ? Eol() : Blank())) return Finish();
    }
    const std::size_t count = task_.EdgeCount();
    const bool edge_on_m_line = one_line || (layout_ == Layout::kEdgeOnMLine && count != 0);
    if (!Token(static_cast<std::int64_t>(count), edge_on_m_line ? Blank() : Eol())) return Finish();
    if (PlainEdges()) {
      WritePlainEdges();
    } else {
      const std::vector<Edge>& edges = *edges_;
      for (std::size_t e = 0; e < edges.size(); ++e) {
        const bool last = e + 1 == edges.size();
        const bool pair_first = layout_ == Layout::kTwoEdgesALine && e % 2 == 0 && !last;
        if (!Token(edges[e].first, layout_ == Layout::kSplitEdges ? Eol() : Blank())) return Finish();
        if (!Token(edges[e].second, (one_line && !last) || pair_first ? Blank() : Eol())) return Finish();
      }
    }
    for (std::size_t i = 0; i < task_.extra_line.size(); ++i) {
      Number(task_.extra_line[i]);
      out_.Append(i + 1 == task_.extra_line.size() ? Eol() : Blank());
    }
    return Finish();
  }

 private:
  // The edges of the common layouts, where nothing replaces a token and the
  // file does not end early, are written a line at a time: the largest files
  // are almost all edges.
  bool PlainEdges() const {
    const bool plain_layout = layout_ == Layout::kCanonical || layout_ == Layout::kCrLf || layout_ == Layout::kCr ||
                              layout_ == Layout::kMarksLines || layout_ == Layout::kMarksAfterN ||
                              layout_ == Layout::kCtrlZ;
    return plain_layout && next_ == task_.replaced.end() && task_.end_token == SIZE_MAX;
  }

  // A vertex number's text and a blank, made once and copied eight bytes at
  // a time: every end of a valid edge is a vertex number, 1 to n.
  struct Text {
    char bytes[8];
    std::size_t length;
  };

  void WritePlainEdges() {
    std::vector<Text> texts(static_cast<std::size_t>(task_.n) + 1);
    for (std::size_t v = 0; v < texts.size(); ++v) {
      texts[v].length = static_cast<std::size_t>(Digits(texts[v].bytes, static_cast<std::int64_t>(v), ' ') - texts[v].bytes);
    }
    // A batch of lines at a time between the checks for room; drawn edges
    // are drawn a batch at a time before they are written.
    constexpr std::size_t kBatch = 256;
    constexpr std::size_t kLongestLine = 2 * sizeof(Text::bytes) + 2;
    Edge drawn[kBatch];
    const std::size_t count = task_.EdgeCount();
    for (std::size_t e = 0; e < count;) {
      const std::size_t lines = std::min(kBatch, count - e);
      const Edge* edges = task_.edges.data() + e;
      if (task_.stream) {
        task_.stream->Next(drawn, lines);
        edges = drawn;
      }
      out_.Commit(Lines(out_.Room(lines * kLongestLine), edges, lines, texts.data(), task_.n, eol_));
      e += lines;
    }
    index_ += 2 * count;
  }

  // Writes `count` edges a line each at `at`; returns the place after them.
  // Everything it needs is an argument, not a member: a store of a byte may
  // change any object for all the compiler knows, and it would read each
  // member again after every byte.
  static char* Lines(char* at, const Edge* edges, std::size_t count, const Text* texts, int n, std::string_view eol) {
    const char eol_first = eol[0];
    const bool two_byte_eol = eol.size() == 2;
    auto put = [texts, n](char* to, int v) {
      if (v > n) return Digits(to, v, ' ');
      std::memcpy(to, texts[v].bytes, sizeof(Text::bytes));
      return to + texts[v].length;
    };
    for (std::size_t e = 0; e < count; ++e) {
      at = put(put(at, edges[e].first), edges[e].second);
      at[-1] = eol_first;  // in place of the blank after the second end
      if (two_byte_eol) *at++ = eol[1];
    }
    return at;
  }

  // Writes the decimal digits of `value` and then `after` at `at`; returns
  // the place after them.
  static char* Digits(char* at, std::int64_t value, char after) {
    std::uint64_t magnitude = static_cast<std::uint64_t>(value);
    if (value < 0) {
      *at++ = '-';
      magnitude = 0 - magnitude;
    }
    int length = 1;
    for (std::uint64_t rest = magnitude; rest >= 10; rest /= 10) ++length;
    char* digit = at + length;
    do {
      *--digit = static_cast<char>('0' + magnitude % 10);
      magnitude /= 10;
    } while (magnitude != 0);
    at += length;
    *at++ = after;
    return at;
  }

  // Writes the next token and what follows it; false once the file ends early.
  bool Token(std::int64_t value, std::string_view after) {
    if (index_ >= task_.end_token) return false;
    if (next_ != task_.replaced.end() && next_->first == index_) {
      out_.Append(next_->second);
      ++next_;
    } else {
      if (layout_ == Layout::kZeros) out_.Append("00");
      if (layout_ == Layout::kPlus) out_.Append('+');
      Number(value);
    }
    out_.Append(after);
    ++index_;
    return true;
  }

  void Number(std::int64_t value) {
    out_.Commit(Digits(out_.Room(24), value, ' ') - 1);
  }

  std::string_view Blank() {
    if (layout_ != Layout::kSpaces) return " ";
    static constexpr std::string_view kBlanks[] = {" ", "  ", "\t", " \t "};
    return kBlanks[spaces_.Below(4)];
  }

  std::string_view Eol() {
    if (layout_ != Layout::kSpaces) return eol_;
    static constexpr std::string_view kEnds[] = {"\n", " \n", "\n\n", "\t\n", "\n \n"};
    return kEnds[spaces_.Below(5)];
  }

  // Room for the whole file in the common layouts (each token's digits, then
  // a blank or a line end of up to two bytes), so that it is seldom moved; a
  // guess too large costs nothing, as pages never touched are never made.
  static std::size_t FileSizeGuess(const Task& task) {
    std::size_t width = 3;
    for (int rest = task.n; rest >= 10; rest /= 10) ++width;
    const std::size_t tokens = static_cast<std::size_t>(task.n) + 2 + 2 * task.EdgeCount();
    return tokens * width + task.trailer.size() + 64;
  }

  // Hands the whole file to the sink at once: one large write costs the
  // kernel less than many small ones.
  bool Finish() {
    // A file cut short still ends its last line.
    if (!out_.empty() && out_.back() != '\n' && out_.back() != '\r') {
      while (!out_.empty() && (out_.back() == ' ' || out_.back() == '\t')) out_.pop_back();
      out_.Append(eol_);
    }
    if (layout_ == Layout::kSpaces) out_.Append("\t\n");
    if (layout_ == Layout::kCtrlZ) out_.Append('\x1a');
    out_.Append(task_.trailer);
    return sink_(out_.view());
  }

  const Task& task_;
  const std::vector<Edge>* edges_ = &task_.edges;
  std::vector<Edge> drawn_;
  Layout layout_;
  RandomSource spaces_;
  std::map<std::size_t, std::string>::const_iterator next_;
  std::string_view eol_;
  const Sink& sink_;
  BlockBuffer out_;
  std::size_t index_ = 0;
};

}  // namespace

bool WriteTask(const Task& task, Layout layout, std::uint64_t seed, const Sink& sink) {
  return Writer(task, layout, seed, sink).Write();
}

}  // namespace gen
