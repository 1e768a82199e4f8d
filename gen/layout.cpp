#include "layout.h"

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
  Writer(const Task& task, Layout layout, std::uint64_t seed)
      : task_(task), layout_(layout), spaces_(seed ^ 0x5350414345530000ULL), next_(task.replaced.begin()) {
    out_.reserve(64 + 4 * static_cast<std::size_t>(task.n) + 14 * task.edges.size());
    eol_ = layout == Layout::kCrLf ? "\r\n" : layout == Layout::kCr ? "\r" : "\n";
  }

  std::string Write() {
    if (layout_ == Layout::kSpaces) out_ += " \n";
    const bool one_line = layout_ == Layout::kOneLine;
    if (!Token(task_.n, one_line || layout_ == Layout::kMarksAfterN ? Blank() : Eol())) return Finish();
    for (int v = 1; v <= task_.n; ++v) {
      const bool line_ends = v == task_.n || (layout_ == Layout::kMarksLines && v % 10 == 0);
      if (!Token(task_.marks[v], line_ends && !one_line ? Eol() : Blank())) return Finish();
    }
    const bool edge_on_m_line = one_line || (layout_ == Layout::kEdgeOnMLine && !task_.edges.empty());
    if (!Token(static_cast<std::int64_t>(task_.edges.size()), edge_on_m_line ? Blank() : Eol())) return Finish();
    for (std::size_t e = 0; e < task_.edges.size(); ++e) {
      const bool last = e + 1 == task_.edges.size();
      const bool pair_first = layout_ == Layout::kTwoEdgesALine && e % 2 == 0 && !last;
      if (!Token(task_.edges[e].first, layout_ == Layout::kSplitEdges ? Eol() : Blank())) return Finish();
      if (!Token(task_.edges[e].second, (one_line && !last) || pair_first ? Blank() : Eol())) return Finish();
    }
    for (std::size_t i = 0; i < task_.extra_line.size(); ++i) {
      Number(task_.extra_line[i]);
      out_ += i + 1 == task_.extra_line.size() ? Eol() : Blank();
    }
    return Finish();
  }

 private:
  // Writes the next token and what follows it; false once the file ends early.
  bool Token(std::int64_t value, std::string_view after) {
    if (index_ >= task_.end_token) return false;
    if (next_ != task_.replaced.end() && next_->first == index_) {
      out_ += next_->second;
      ++next_;
    } else {
      if (layout_ == Layout::kZeros) out_ += "00";
      if (layout_ == Layout::kPlus) out_ += '+';
      Number(value);
    }
    out_ += after;
    ++index_;
    return true;
  }

  void Number(std::int64_t value) {
    if (value < 0) {
      out_ += '-';
      value = -value;
    }
    char digits[24];
    int count = 0;
    do {
      digits[count++] = static_cast<char>('0' + value % 10);
      value /= 10;
    } while (value != 0);
    while (count > 0) out_ += digits[--count];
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

  std::string Finish() {
    // A file cut short still ends its last line.
    if (!out_.empty() && out_.back() != '\n' && out_.back() != '\r') {
      while (!out_.empty() && (out_.back() == ' ' || out_.back() == '\t')) out_.pop_back();
      out_ += eol_;
    }
    if (layout_ == Layout::kSpaces) out_ += "\t\n";
    if (layout_ == Layout::kCtrlZ) out_ += '\x1a';
    out_ += task_.trailer;
    return std::move(out_);
  }

  const Task& task_;
  Layout layout_;
  RandomSource spaces_;
  std::map<std::size_t, std::string>::const_iterator next_;
  std::string_view eol_;
  std::size_t index_ = 0;
  std::string out_;
};

}  // namespace

std::string WriteTask(const Task& task, Layout layout, std::uint64_t seed) { return Writer(task, layout, seed).Write(); }

}  // namespace gen
