// Reading numbers and lines from a text file: separators, code 26, the
// 255-character token, line ends across a refill, the sticky I/O result and
// the refusals of RESET.
#include <fcntl.h>
#include <sys/file.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <memory>
#include <string>
#include <vector>

#include "scratch_text.h"

using namespace std::string_literals;

namespace {

// Runs `ops` on a file holding `content`: u reads an unsigned number, s a
// signed one, l ends a line read (shown as "/"), e ends a plain read. A
// pending I/O result is shown after the value as "!n" and then cleared, as the
// check after each operation would.
std::string trace_reads(const std::string& content, const std::string& ops) {
  const int fd = ::open("TAMBRIL.DAT", O_WRONLY | O_CREAT | O_TRUNC, 0644);
  if (fd < 0 || ::write(fd, content.data(), content.size()) != static_cast<ssize_t>(content.size())) return "cannot write";
  ::close(fd);

  OwnedText t("TAMBRIL.DAT");
  RESET(t.f);
  if (INOUTRES != 0) return "RESET failed with " + std::to_string(INOUTRES);
  std::string out;
  for (const char op : ops) {
    if (!out.empty()) out += ' ';
    if (op == 'u') {
      std::uint32_t v = 77;
      READ_TEXT_UINT(t.f, v);
      out += std::to_string(v);
    } else if (op == 's') {
      std::int32_t v = 77;
      READ_TEXT_SINT(t.f, v);
      out += std::to_string(v);
    } else if (op == 'l') {
      READLN_END(t.f);
      out += '/';
    } else if (op == 'e') {
      READ_END(t.f);
      out += '.';
    }
    if (INOUTRES != 0) {
      out += '!' + std::to_string(INOUTRES);
      INOUTRES = 0;
    }
  }
  return out;
}

struct ReadCase {
  const char* what;
  std::string content;
  std::string ops;
  std::string expected;
};

class TextReading : public InScratchDir {};

const std::string kSpaces254(254, ' ');

TEST_F(TextReading, NumbersAndLines) {
  const ReadCase cases[] = {
      {"every code up to 32 separates, code 0 included", "3\t\t 4\r\n\r\n5\x01"s + '\0' + " 6\f7\x1f" + "8\v9",
       "uuuuuuuu", "3 4 5 6 7 8 9 0"},
      {"an empty file reads zeros without an error", "", "uusl", "0 0 0 /"},
      {"separators alone read as the end", " \r\n\t"s + '\0', "ulu", "0 / 0"},
      {"codes above 127 are no separators", "3\xA0 \x7F", "uu", "0!106 0!106"},
      {"accepted spellings of 3", "+3 03 $3 0x3 %11 &3", "uuuuuu", "3 3 3 3 3 3"},
      {"refused unsigned tokens", "-3 3x 3.0 4294967296 4294967295 -0", "uuuuuu",
       "0!106 0!106 0!106 0!106 4294967295 0!106"},
      {"signed limits", "-1 2147483648 -2147483648 -2147483649 $FFFFFFFF", "sssss",
       "-1 0!106 -2147483648 0!106 -1"},
      {"READ_END leaves the line alone", "1 2\n3", "ueueue", "1 . 2 . 3 ."},
      {"code 26 right after a number ends the data", "12\x1a 34\n56", "uuu", "12 0 0"},
      {"code 26 after separators", "5 \x1a" "7", "uu", "5 0"},
      {"a line read stops in front of code 26", "5 6\x1a\n7", "ulu", "5 / 0"},
      {"a line read at code 26 does nothing", "\x1a\n5", "lu", "/ 0"},
      {"300 zeros then 5: 255 zeros, then the rest", std::string(300, '0') + "5", "uuu", "0 5 0"},
      {"the 255th character closes the token", std::string(254, '0') + "12", "uu", "1 2"},
      {"a full token too large, then the rest", std::string(255, '9') + "7", "uu", "0!106 7"},
      {"a token across the buffer end", std::string(250, ' ') + "123456789 8", "uu", "123456789 8"},
      {"separators across several refills", std::string(600, '\n') + "7", "uu", "7 0"},
      {"a line read skips the rest of the line", "3 9 9\n4", "ulu", "3 / 4"},
      {"CR, LF and CR LF each end one line", "1 a\r2 b\n3 c\r\n4 d", "ululululu", "1 / 2 / 3 / 4 / 0"},
      {"CR LF is one line end", "1\r\n2\n3", "ullu", "1 / / 3"},
      {"CR CR is two line ends", "1\r\r2\n3", "ullu", "1 / / 2"},
      {"LF CR is two line ends", "1\n\r3\n4", "ullu", "1 / / 3"},
      {"the last line without a line end", "7 8", "ulu", "7 / 0"},
      {"CR at 255 and LF at 256 are one line end", "1" + kSpaces254 + "\r\n2\n3", "ullu", "1 / / 3"},
      {"CR at 255, code 26 at 256", "1" + kSpaces254 + "\r\x1a" "5", "ulu", "1 / 0"},
      {"CR as the file's last character at 255", "1" + kSpaces254 + "\r", "ulu", "1 / 0"},
      {"LF at 255 ends the line before the refill", "1" + kSpaces254 + "\n2 9\n3", "ullu", "1 / / 3"},
  };
  for (const ReadCase& c : cases) {
    EXPECT_EQ(trace_reads(c.content, c.ops), c.expected) << c.what;
  }
}

TEST_F(TextReading, PendingResultStopsEveryOperation) {
  dir.write("TAMBRIL.DAT", "x1 2\n3 4");
  dir.write("OLD.SOL", "old");
  OwnedText in("TAMBRIL.DAT");
  OwnedText out("OLD.SOL");
  RESET(in.f);
  REWRITE(out.f);
  ASSERT_EQ(INOUTRES, 0);

  std::uint32_t u = 9;
  READ_TEXT_UINT(in.f, u);
  EXPECT_EQ(u, 0u);
  ASSERT_EQ(INOUTRES, 106);

  // While the result is pending nothing moves and reads give 0.
  std::int32_t s = 9;
  READ_TEXT_UINT(in.f, u);
  READ_TEXT_SINT(in.f, s);
  READLN_END(in.f);
  EXPECT_EQ(u, 0u);
  EXPECT_EQ(s, 0);
  WRITE_TEXT_UINT(0, out.f, 55);
  OwnedText other("NEW.SOL");
  REWRITE(other.f);
  EXPECT_EQ(other.f.MODE, FileMode::CLOSED);
  EXPECT_FALSE(dir.exists("NEW.SOL"));
  CLOSE(out.f);
  EXPECT_EQ(out.f.MODE, FileMode::OUTPUT);
  EXPECT_EQ(INOUTRES, 106);

  // Cleared, reading goes on right after the refused token.
  INOUTRES = 0;
  READ_TEXT_UINT(in.f, u);
  EXPECT_EQ(u, 2u);
  READLN_END(in.f);
  READ_TEXT_UINT(in.f, u);
  EXPECT_EQ(u, 3u);
  CLOSE(out.f);
  EXPECT_EQ(INOUTRES, 0);
  EXPECT_EQ(dir.read("OLD.SOL"), "");
}

TEST_F(TextReading, ResetRefusals) {
  dir.write("plain", "x");
  ASSERT_EQ(::mkdir("FOLDER.DAT", 0755), 0);
  ASSERT_EQ(::symlink("LOOP.DAT", "LOOP.DAT"), 0);
  struct Case {
    const char* name;
    std::uint16_t result;
  };
  const Case cases[] = {
      {"MISSING.DAT", 2},
      {"FOLDER.DAT", 5},
      {"plain/TAMBRIL.DAT", 3},
      {"nowhere/TAMBRIL.DAT", 2},
      {"LOOP.DAT", 3},
  };
  for (const Case& c : cases) {
    INOUTRES = 0;
    OwnedText t(c.name);
    RESET(t.f);
    EXPECT_EQ(INOUTRES, c.result) << c.name;
    EXPECT_EQ(t.f.MODE, FileMode::CLOSED) << c.name;
    EXPECT_EQ(t.f.HANDLE, host::kNoHandle) << c.name;
  }
}

TEST_F(TextReading, TooManyOpenFiles) {
  dir.write("TAMBRIL.DAT", "1");
  rlimit saved;
  ASSERT_EQ(::getrlimit(RLIMIT_NOFILE, &saved), 0);
  const int next_descriptor = ::dup(0);
  ASSERT_GE(next_descriptor, 0);
  ::close(next_descriptor);
  rlimit lowered = saved;
  lowered.rlim_cur = static_cast<rlim_t>(next_descriptor);  // no descriptor left to open
  ASSERT_EQ(::setrlimit(RLIMIT_NOFILE, &lowered), 0);
  OwnedText t("TAMBRIL.DAT");
  RESET(t.f);
  ASSERT_EQ(::setrlimit(RLIMIT_NOFILE, &saved), 0);
  EXPECT_EQ(INOUTRES, 4);
  EXPECT_EQ(t.f.MODE, FileMode::CLOSED);
}

// The exclusive open, imitated by a lock: a file held elsewhere is refused
// with 5, and a file held by RESET cannot be locked elsewhere.
TEST_F(TextReading, ResetHoldsTheFileExclusively) {
  dir.write("TAMBRIL.DAT", "1");
  const int other = ::open("TAMBRIL.DAT", O_RDONLY);
  ASSERT_GE(other, 0);
  ASSERT_EQ(::flock(other, LOCK_EX | LOCK_NB), 0);
  {
    OwnedText t("TAMBRIL.DAT");
    RESET(t.f);
    EXPECT_EQ(INOUTRES, 5);
    EXPECT_EQ(t.f.MODE, FileMode::CLOSED);
  }
  INOUTRES = 0;
  ASSERT_EQ(::flock(other, LOCK_UN), 0);

  OwnedText t("TAMBRIL.DAT");
  RESET(t.f);
  ASSERT_EQ(INOUTRES, 0);
  EXPECT_NE(::flock(other, LOCK_EX | LOCK_NB), 0);
  CLOSE(t.f);
  EXPECT_EQ(::flock(other, LOCK_EX | LOCK_NB), 0);
  ::close(other);
}

TEST_F(TextReading, PlainNamesIgnoreLetterCasePathsDoNot) {
  dir.write("tambril.dat", "17");
  std::uint32_t v = 0;
  {
    OwnedText t("TAMBRIL.DAT");
    RESET(t.f);
    READ_TEXT_UINT(t.f, v);
    EXPECT_EQ(INOUTRES, 0);
    EXPECT_EQ(v, 17u);
  }
  // A name with a directory part is used as it stands.
  OwnedText by_path(dir.file("TAMBRIL.DAT"));
  RESET(by_path.f);
  EXPECT_EQ(INOUTRES, 2);
  INOUTRES = 0;
  OwnedText exact_path(dir.file("tambril.dat"));
  RESET(exact_path.f);
  READ_TEXT_UINT(exact_path.f, v);
  EXPECT_EQ(INOUTRES, 0);
  EXPECT_EQ(v, 17u);
}

TEST_F(TextReading, FailedHostReadLeavesItsNumber) {
  // Reading at address 0 of the process's own memory fails with EIO.
  OwnedText t("/proc/self/mem");
  RESET(t.f);
  if (INOUTRES != 0) GTEST_SKIP() << "cannot open /proc/self/mem here (" << INOUTRES << ")";
  std::uint32_t v = 9;
  READ_TEXT_UINT(t.f, v);
  EXPECT_EQ(v, 0u);
  EXPECT_EQ(INOUTRES, 154);
}

// The host reads ahead in large blocks; a block belongs to one open file.
TEST_F(TextReading, ReadAheadKeepsFilesApart) {
  std::string first, second;
  for (int i = 0; i < 30000; ++i) {
    first += std::to_string(i) + "\n";
    second += std::to_string(1000000 + i) + "\r\n";
  }
  dir.write("FIRST.DAT", first);
  dir.write("SECOND.DAT", second);
  OwnedText a("FIRST.DAT");
  OwnedText b("SECOND.DAT");
  RESET(a.f);
  RESET(b.f);
  ASSERT_EQ(INOUTRES, 0);
  for (std::uint32_t i = 0; i < 30000; ++i) {
    std::uint32_t x = 0, y = 0;
    READ_TEXT_UINT(a.f, x);
    READ_TEXT_UINT(b.f, y);
    ASSERT_EQ(x, i);
    ASSERT_EQ(y, 1000000 + i);
  }
  std::uint32_t end = 9;
  READ_TEXT_UINT(a.f, end);
  EXPECT_EQ(end, 0u);

  // The descriptor of a closed file is reused by the next open: the new file
  // must not see what was read ahead of the old one.
  CLOSE(a.f);
  CLOSE(b.f);
  dir.write("THIRD.DAT", "5 6");
  OwnedText c("THIRD.DAT");
  OwnedText d("SECOND.DAT");
  RESET(d.f);
  std::uint32_t x = 0;
  READ_TEXT_UINT(d.f, x);
  EXPECT_EQ(x, 1000000u);
  CLOSE(d.f);
  RESET(c.f);
  READ_TEXT_UINT(c.f, x);
  EXPECT_EQ(x, 5u);
  EXPECT_EQ(INOUTRES, 0);
}

TEST_F(TextReading, MoreOpenFilesThanReadAheadBlocks) {
  std::vector<std::unique_ptr<OwnedText>> texts;
  for (int i = 0; i < 7; ++i) {
    const std::string name = std::string(1, static_cast<char>('A' + i)) + ".DAT";
    std::string content;
    for (int k = 0; k < 200; ++k) content += std::to_string(i * 1000 + k) + " ";
    dir.write(name, content);
    texts.push_back(std::make_unique<OwnedText>(name));
    RESET(texts.back()->f);
  }
  ASSERT_EQ(INOUTRES, 0);
  for (int k = 0; k < 200; ++k) {
    for (int i = 0; i < 7; ++i) {
      std::uint32_t v = 0;
      READ_TEXT_UINT(texts[i]->f, v);
      ASSERT_EQ(v, static_cast<std::uint32_t>(i * 1000 + k));
    }
  }
}

// At the end of the file every refill asks the host again.
TEST_F(TextReading, EndOfFileAsksAgain) {
  dir.write("TAMBRIL.DAT", "4");
  OwnedText t("TAMBRIL.DAT");
  RESET(t.f);
  std::uint32_t v = 9;
  READ_TEXT_UINT(t.f, v);
  EXPECT_EQ(v, 4u);
  READ_TEXT_UINT(t.f, v);
  EXPECT_EQ(v, 0u);
  const int fd = ::open("TAMBRIL.DAT", O_WRONLY | O_APPEND);
  ASSERT_GE(fd, 0);
  ASSERT_EQ(::write(fd, " 8", 2), 2);
  ::close(fd);
  READ_TEXT_UINT(t.f, v);
  EXPECT_EQ(v, 8u);
  EXPECT_EQ(INOUTRES, 0);
}

}  // namespace
