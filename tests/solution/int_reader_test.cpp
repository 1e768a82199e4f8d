// The "%d" reader on its own, fed from files and pipes.
#include "int_reader.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <climits>
#include <random>
#include <cstdio>
#include <string>
#include <thread>
#include <vector>

#include "program_run.h"
#include "task_reference.h"

namespace solution_test {
namespace {

using solution::kReaderBlock;
using solution::ReadInt;
using solution::ReadIntPair;

constexpr int kUntouched = 12345;

// One ReadInt: what it returns, and the value it stores (kUntouched when none).
struct Read {
  int got;
  int value;
  bool operator==(const Read&) const = default;
};

void PrintTo(const Read& read, std::ostream* out) { *out << "{" << read.got << ", " << read.value << "}"; }

// Attaches the reader to a file holding `bytes`; the file stays open until
// the next call.
class ReaderFile {
 public:
  explicit ReaderFile(const std::string& bytes) {
    dir_.write("input", bytes);
    fd_ = open(dir_.file("input").c_str(), O_RDONLY);
    solution::ReaderAttach(fd_);
  }
  ~ReaderFile() { close(fd_); }

 private:
  test_support::ScratchDir dir_;
  int fd_;
};

std::vector<Read> ReadAll(const std::string& bytes, std::size_t reads) {
  ReaderFile file(bytes);
  std::vector<Read> result;
  for (std::size_t i = 0; i < reads; ++i) {
    int value = kUntouched;
    const int got = ReadInt(&value);
    result.push_back({got, value});
  }
  return result;
}

struct ReaderCase {
  std::string bytes;
  std::vector<Read> reads;
};

TEST(SolutionReader, FollowsTheFormatContract) {
  const Read kEnd{EOF, kUntouched};
  const Read kNothing{0, kUntouched};
  const std::vector<ReaderCase> cases = {
      {"", {kEnd, kEnd}},
      {" \t\n\v\f\r", {kEnd}},
      {" \t\n\v\f\r42", {{1, 42}, kEnd}},
      {"1 -2 +3 007 -0", {{1, 1}, {1, -2}, {1, 3}, {1, 7}, {1, 0}, kEnd}},
      {"2147483647 -2147483648", {{1, INT_MAX}, {1, INT_MIN}, kEnd}},
      {"2147483648 -2147483649", {{1, INT_MAX}, {1, INT_MIN}, kEnd}},
      {"4294967297 -4294967295", {{1, INT_MAX}, {1, INT_MIN}, kEnd}},
      {"99999999999999999999999999999 5", {{1, INT_MAX}, {1, 5}, kEnd}},
      // 2^64 + 5 and -(2^64 + 1): a 64-bit accumulator would wrap them into range.
      {"18446744073709551621 -18446744073709551617", {{1, INT_MAX}, {1, INT_MIN}, kEnd}},
      {"12x", {{1, 12}, kNothing, kNothing}},
      {"12:", {{1, 12}, kNothing}},  // the bytes just past '9' and before '0'
      {"34/", {{1, 34}, kNothing}},
      {"x 5", {kNothing, kNothing}},
      // A sign without a digit is not consumed, so the input never looks ended.
      {"-", {kNothing, kNothing}},
      {"  +", {kNothing, kNothing}},
      {"- 1", {kNothing, kNothing}},
      {"+-1", {kNothing, kNothing}},
      {"\xa0" "1", {kNothing}},
      {std::string("\0" "1", 2), {kNothing}},
  };
  for (const ReaderCase& c : cases) {
    EXPECT_EQ(ReadAll(c.bytes, c.reads.size()), c.reads) << "bytes: \"" << c.bytes << "\"";
  }
}

TEST(SolutionReader, ReadsPairs) {
  struct PairCase {
    std::string bytes;
    int got;
    int x;
    int y;
  };
  const PairCase cases[] = {
      {"3 4", 2, 3, 4},
      {"3\n\n4", 2, 3, 4},
      {"3", 1, 3, kUntouched},
      {"3 x", 1, 3, kUntouched},
      {"3 -", 1, 3, kUntouched},
      {"", EOF, kUntouched, kUntouched},
      {"x", 0, kUntouched, kUntouched},
  };
  for (const PairCase& c : cases) {
    ReaderFile file(c.bytes);
    int x = kUntouched;
    int y = kUntouched;
    EXPECT_EQ(ReadIntPair(&x, &y), c.got) << c.bytes;
    EXPECT_EQ(x, c.x) << c.bytes;
    EXPECT_EQ(y, c.y) << c.bytes;
  }
}

// Numbers and signs that straddle the end of one block read from the file.
TEST(SolutionReader, AcrossBlocks) {
  const std::string pad(kReaderBlock - 1, ' ');
  EXPECT_EQ(ReadAll(pad + "-7 8", 3), (std::vector<Read>{{1, -7}, {1, 8}, {EOF, kUntouched}}));
  EXPECT_EQ(ReadAll(pad + "-", 2), (std::vector<Read>{{0, kUntouched}, {0, kUntouched}}));
  EXPECT_EQ(ReadAll(pad + "-x", 2), (std::vector<Read>{{0, kUntouched}, {0, kUntouched}}));
  EXPECT_EQ(ReadAll(pad.substr(2) + "12345", 2), (std::vector<Read>{{1, 12345}, {EOF, kUntouched}}));
  EXPECT_EQ(ReadAll(std::string(3 * kReaderBlock, '\n') + "9", 2), (std::vector<Read>{{1, 9}, {EOF, kUntouched}}));
  std::string many;
  for (int i = 0; i < 40000; ++i) many += std::to_string(i) + (i % 7 == 0 ? "\r\n" : " ");
  ReaderFile file(many);
  for (int i = 0; i < 40000; ++i) {
    int value = -1;
    ASSERT_EQ(ReadInt(&value), 1);
    ASSERT_EQ(value, i);
  }
  int value = -1;
  EXPECT_EQ(ReadInt(&value), EOF);
}

// Every number length, ending at every place around the end of a block:
// the word-wide digit scan must hand over to the byte scan there.
TEST(SolutionReader, EveryLengthAtTheEndOfABlock) {
  const std::string digits = "12345678901";
  for (std::size_t length = 1; length <= digits.size(); ++length) {
    const std::string number = digits.substr(0, length);
    for (int shift = 0; shift <= 10; ++shift) {
      const std::string bytes = std::string(kReaderBlock - shift, ' ') + "-" + number + " 7";
      ReaderFile file(bytes);
      int value = kUntouched;
      ASSERT_EQ(ReadInt(&value), 1) << number << " at shift " << shift;
      EXPECT_EQ(value, length <= 10 ? -std::stoi(number) : INT_MIN) << number << " at shift " << shift;
      ASSERT_EQ(ReadInt(&value), 1);
      EXPECT_EQ(value, 7);
    }
  }
}

// Random text read to its end, or to the first read that delivers nothing,
// gives what the obvious reader gives.
TEST(SolutionReader, MatchesTheReferenceOnRandomText) {
  // With the bytes on either side of the digits, '/' and ':'.
  static const char kAlphabet[] = "0123456789000111999  \n\t\r\v\f+-x/:";
  for (unsigned seed = 1; seed <= 400; ++seed) {
    std::mt19937 rng(seed);
    // Half the texts start just before the end of a block.
    std::string text = seed % 2 == 0 ? std::string(kReaderBlock - 1 - rng() % 24, ' ') : "";
    const std::size_t length = rng() % 120;
    for (std::size_t i = 0; i < length; ++i) {
      text += rng() % 16 == 0 ? static_cast<char>(rng() % 256) : kAlphabet[rng() % (sizeof kAlphabet - 1)];
    }
    ReferenceScanner reference(text);
    ReaderFile file(text);
    for (;;) {
      int expected = kUntouched;
      int value = kUntouched;
      const int expected_got = reference.Scan(&expected);
      ASSERT_EQ(ReadInt(&value), expected_got) << "seed " << seed;
      ASSERT_EQ(value, expected) << "seed " << seed;
      if (expected_got != 1) break;
    }
  }
}

// Pairs taken many at a time where the text is plain, one at a time where it
// is not, give what "%d %d" gives pair by pair: edge lines with numbers of
// every length, blanks of every kind, and now and then a byte that stops the
// fast way (a sign, a letter, a NUL) or a number run into the next one, also
// across the end of a block.
TEST(SolutionReader, PlainPairsMatchTheReference) {
  static const char* const kBlanks[] = {" ", "\n", "\r\n", "\t", "  ", "\v\f", " \n  "};
  const std::string oddities[] = {"-", "+", "x", std::string(1, '\0'), "12345678", "-0"};
  for (unsigned seed = 1; seed <= 300; ++seed) {
    std::mt19937 rng(seed);
    std::string text = seed % 3 == 0 ? std::string(kReaderBlock - 1 - rng() % 200, ' ') : "";
    const int lines = 1 + static_cast<int>(rng() % 120);
    for (int line = 0; line < lines; ++line) {
      for (int end = 0; end < 2; ++end) {
        if (rng() % 40 == 0) text += oddities[rng() % 6];
        const int digits = 1 + static_cast<int>(rng() % (rng() % 8 == 0 ? 9 : 4));
        for (int d = 0; d < digits; ++d) text += static_cast<char>('0' + rng() % 10);
        if (rng() % 30 != 0) text += kBlanks[rng() % 7];
      }
    }
    ReferenceScanner reference(text);
    ReaderFile file(text);
    for (;;) {
      int xs[24];
      int ys[24];
      const int want = 1 + static_cast<int>(rng() % 24);
      const int got = solution::ReadPlainPairs(want, xs, ys);
      ASSERT_GE(got, 0);
      ASSERT_LE(got, want);
      for (int k = 0; k < got; ++k) {
        int x = kUntouched;
        int y = kUntouched;
        ASSERT_EQ(reference.Scan(&x), 1) << "seed " << seed;
        ASSERT_EQ(reference.Scan(&y), 1) << "seed " << seed;
        ASSERT_EQ(xs[k], x) << "seed " << seed;
        ASSERT_EQ(ys[k], y) << "seed " << seed;
      }
      if (got == want) continue;
      int expected_x = kUntouched;
      int expected_y = kUntouched;
      int expected_got = reference.Scan(&expected_x);
      if (expected_got == 1) expected_got = reference.Scan(&expected_y) == 1 ? 2 : 1;
      int x = kUntouched;
      int y = kUntouched;
      ASSERT_EQ(ReadIntPair(&x, &y), expected_got) << "seed " << seed;
      ASSERT_EQ(x, expected_x) << "seed " << seed;
      ASSERT_EQ(y, expected_y) << "seed " << seed;
      if (expected_got != 2) break;
    }
  }
}

// A pipe hands over what has been written so far: the sign arrives alone.
// The digit is written only once the reader has taken " -" out of the pipe,
// so its first read holds the sign and nothing more, however the two threads
// are scheduled. The wait is bounded only so that a reader that never reads
// fails the test instead of hanging it.
TEST(SolutionReader, ShortReadsFromAPipe) {
  int ends[2];
  ASSERT_EQ(pipe(ends), 0);
  ASSERT_EQ(write(ends[1], " -", 2), 2);
  std::atomic<bool> taken{false};
  std::thread writer([&ends, &taken] {
    const auto give_up = std::chrono::steady_clock::now() + std::chrono::minutes(1);
    while (std::chrono::steady_clock::now() < give_up) {
      int unread = -1;
      if (ioctl(ends[0], FIONREAD, &unread) == 0 && unread == 0) {
        taken = true;
        break;
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    (void)!write(ends[1], "5 ", 2);
    close(ends[1]);
  });
  solution::ReaderAttach(ends[0]);
  int value = kUntouched;
  EXPECT_EQ(ReadInt(&value), 1);
  EXPECT_EQ(value, -5);
  EXPECT_EQ(ReadInt(&value), EOF);
  writer.join();
  EXPECT_TRUE(taken) << "the reader never took the sign out of the pipe on its own";
  close(ends[0]);
}

TEST(SolutionReader, NoFileReadsAsEmpty) {
  solution::ReaderAttach(-1);
  int value = kUntouched;
  EXPECT_EQ(ReadInt(&value), EOF);
  EXPECT_EQ(value, kUntouched);
}

}  // namespace
}  // namespace solution_test
