// The reading operations against a literal reference: the steps NEXTCHAR,
// IGNORESPACES, READNUMERIC and the line skip written one character at a
// time over a 256-character buffer refilled from memory, compared on seeded
// random files and random sequences of operations.
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <random>
#include <string>
#include <utility>

#include "number_reading.h"
#include "scratch_text.h"

namespace {

class LiteralText {
 public:
  explicit LiteralText(std::string data) : data_(std::move(data)) {}

  std::uint16_t result = 0;

  std::uint32_t read_uint() {
    std::string token;
    if (!begin_number(token) || token.empty()) return 0;
    std::uint32_t v = 0;
    if (!VAL_UINT(token.data(), static_cast<int>(token.size()), &v)) {
      result = 106;
      return 0;
    }
    return v;
  }

  std::int32_t read_sint() {
    std::string token;
    if (!begin_number(token) || token.empty()) return 0;
    std::int32_t v = 0;
    if (!VAL_SINT(token.data(), static_cast<int>(token.size()), &v)) {
      result = 106;
      return 0;
    }
    return v;
  }

  void readln() {
    if (!begin()) return;
    if (at_end() || next() == 26) return;
    for (;;) {
      const char taken = buffer_[pos_++];
      if (taken == '\n') return;
      if (at_end()) {
        refill();
        if (at_end()) return;
      }
      if (next() == 26) return;
      if (taken == '\r') {
        if (next() == '\n') ++pos_;
        return;
      }
    }
  }

 private:
  bool at_end() const { return pos_ >= end_; }
  unsigned char next() const { return static_cast<unsigned char>(buffer_[pos_]); }

  void refill() {
    const std::size_t n = std::min<std::size_t>(256, data_.size() - offset_);
    std::memcpy(buffer_, data_.data() + offset_, n);
    offset_ += n;
    pos_ = 0;
    end_ = static_cast<int>(n);
  }

  bool begin() {
    if (result != 0) return false;
    if (at_end()) refill();
    return true;
  }

  bool nextchar(std::string& token) {
    if (at_end() || next() == 26) return false;
    if (token.size() < 255) token += buffer_[pos_];
    ++pos_;
    if (at_end()) refill();
    return true;
  }

  bool ignorespaces() {
    if (at_end() || next() == 26) return false;
    std::string scratch;
    while (!at_end() && next() != 26 && next() <= 32) nextchar(scratch);
    return true;
  }

  void readnumeric(std::string& token) {
    while (nextchar(token)) {
      if (token.size() == 255) return;
      if (!at_end() && next() <= 32) return;
    }
  }

  bool begin_number(std::string& token) {
    if (!begin()) return false;
    if (ignorespaces() && !at_end() && next() != 26) readnumeric(token);
    return true;
  }

  std::string data_;
  std::size_t offset_ = 0;
  char buffer_[256] = {};
  int pos_ = 0;
  int end_ = 0;
};

// Files made mostly of numbers and line ends, with every kind of trouble
// mixed in: runs of separators, code 0 and 26, signs and prefixes, letters,
// high codes, tokens longer than 255 characters, and decimal numbers of every
// length up to 12 digits next to all of these.
std::string random_file(std::mt19937& random) {
  static const std::string pieces[] = {
      "0", "1", "7", "42", "65535", "4294967295", "4294967296", "2147483648", "-2147483648", "-1",
      "+5", "$2A", "0x1f", "%101", "&17", "-0", "$", "0x", "4a", "4.0", "$-2A", "\xE9",
      " ", " ", " ", "\t", "\n", "\n", "\r", "\r\n", "\r\n", std::string(1, '\0'), "\x1a", "\f",
  };
  std::string text;
  const int target = static_cast<int>(random() % 1500);
  while (static_cast<int>(text.size()) < target) {
    const unsigned pick = random() % 100;
    if (pick < 30) {
      // Numbers of every length up to 12 digits, leading zeros included.
      const unsigned digits = 1 + random() % 12;
      for (unsigned i = 0; i < digits; ++i) text += static_cast<char>('0' + random() % 10);
    } else if (pick < 32) {
      text += std::string(200 + random() % 200, "09"[random() % 2]);
    } else if (pick < 34) {
      text += std::string(random() % 300, " \n"[random() % 2]);
    } else {
      const std::size_t count = sizeof pieces / sizeof pieces[0];
      // Code 26 ends the data; keep it rare so most files are read through.
      std::size_t which = random() % count;
      if (pieces[which] == "\x1a" && random() % 8 != 0) which = 0;
      text += pieces[which];
    }
  }
  return text;
}

class TextReadingReference : public InScratchDir {};

TEST_F(TextReadingReference, RandomFilesReadAsTheLiteralSteps) {
  for (unsigned seed = 1; seed <= 400; ++seed) {
    std::mt19937 random(seed);
    const std::string content = random_file(random);
    dir.write("TAMBRIL.DAT", content);
    OwnedText t("TAMBRIL.DAT");
    RESET(t.f);
    ASSERT_EQ(INOUTRES, 0);
    LiteralText literal(content);

    for (int step = 0; step < 400; ++step) {
      const unsigned op = random() % 8;
      std::int64_t got = 0, expected = 0;
      if (op < 4) {
        std::uint32_t v;
        READ_TEXT_UINT(t.f, v);
        got = v;
        expected = literal.read_uint();
      } else if (op < 6) {
        std::int32_t v;
        READ_TEXT_SINT(t.f, v);
        got = v;
        expected = literal.read_sint();
      } else {
        READLN_END(t.f);
        literal.readln();
      }
      ASSERT_EQ(got, expected) << "seed " << seed << ", operation " << step << " (" << op << ")";
      ASSERT_EQ(INOUTRES, literal.result) << "seed " << seed << ", operation " << step << " (" << op << ")";
      // Clear it on both sides, so that the comparison runs on past errors.
      if (step % 5 != 0) {
        INOUTRES = 0;
        literal.result = 0;
      }
    }
    INOUTRES = 0;
  }
}

// Files of edge lines, mostly as the task writes them ("1999 1403" and an LF)
// but with every way out of the plain form mixed in: CR LF and a lone CR,
// runs of separators, code 26, a third number, a number of 0, of 5 digits or
// above the limit, leading zeros, a sign, a letter, two numbers on two lines.
std::string random_edge_file(std::mt19937& random) {
  static const std::string oddities[] = {
      "\r\n", "\r", " \t ", "\x1a", " 9", "0", "12345", "2001", "0007", "+5", "x", "\n", std::string(1, '\0'),
  };
  std::string text;
  const int lines = static_cast<int>(random() % 160);
  for (int line = 0; line < lines; ++line) {
    for (int end = 0; end < 2; ++end) {
      if (random() % 50 == 0) text += oddities[random() % 13];
      text += std::to_string(1 + random() % (random() % 2 == 0 ? 2000 : 9));
      if (end == 0) text += random() % 30 == 0 ? "  " : random() % 40 == 0 ? oddities[random() % 13] : " ";
    }
    text += random() % 25 == 0 ? oddities[random() % 13] : "\n";
  }
  return text;
}

// Edge lines read many at a time where they are plain, the rest by the
// operations themselves, consume and deliver what the literal steps do.
TEST_F(TextReadingReference, PlainPairLinesReadAsTheLiteralSteps) {
  constexpr unsigned kLimit = 2000;
  for (unsigned seed = 1; seed <= 400; ++seed) {
    std::mt19937 random(seed);
    const std::string content = random_edge_file(random);
    dir.write("TAMBRIL.DAT", content);
    OwnedText t("TAMBRIL.DAT");
    RESET(t.f);
    ASSERT_EQ(INOUTRES, 0);
    LiteralText literal(content);

    for (int statement = 0; statement < 400;) {
      std::uint16_t first[40];
      std::uint16_t second[40];
      const int want = 1 + static_cast<int>(random() % 40);
      const int got = READ_PLAIN_PAIR_LINES(t.f, want, kLimit, first, second);
      ASSERT_GE(got, 0);
      ASSERT_LE(got, want);
      for (int k = 0; k < got; ++k, ++statement) {
        const std::uint32_t a = literal.read_uint();
        const std::uint32_t b = literal.read_uint();
        literal.readln();
        ASSERT_EQ(literal.result, 0) << "seed " << seed << ", statement " << statement;
        ASSERT_EQ(first[k], a) << "seed " << seed << ", statement " << statement;
        ASSERT_EQ(second[k], b) << "seed " << seed << ", statement " << statement;
        ASSERT_TRUE(a >= 1 && a <= kLimit && b >= 1 && b <= kLimit);
      }
      ASSERT_EQ(INOUTRES, 0) << "seed " << seed;
      if (got == want) continue;
      // The line that did not qualify, by the operations.
      std::uint32_t a = 0;
      std::uint32_t b = 0;
      READ_TEXT_UINT(t.f, a);
      READ_TEXT_UINT(t.f, b);
      READLN_END(t.f);
      ASSERT_EQ(a, literal.read_uint()) << "seed " << seed << ", statement " << statement;
      ASSERT_EQ(b, literal.read_uint()) << "seed " << seed << ", statement " << statement;
      literal.readln();
      ASSERT_EQ(INOUTRES, literal.result) << "seed " << seed << ", statement " << statement;
      INOUTRES = 0;
      literal.result = 0;
      ++statement;
    }
  }
}

}  // namespace
