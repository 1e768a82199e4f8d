// Writing a text file: REWRITE and its refusals (which leave the file as it
// was), the buffer handed to the host only when full or at CLOSE, 101 for a
// short write, and the console rule of the standard channels.
#include <dirent.h>
#include <fcntl.h>
#include <poll.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <termios.h>
#include <unistd.h>

#include <cstdlib>
#include <string>

#include "scratch_text.h"

namespace {

class TextWriting : public InScratchDir {};

int open_descriptors() {
  int count = 0;
  if (DIR* fds = ::opendir("/proc/self/fd")) {
    while (::readdir(fds) != nullptr) ++count;
    ::closedir(fds);
  }
  return count;
}

off_t size_on_disk(const std::string& name) {
  struct stat info;
  return ::stat(name.c_str(), &info) == 0 ? info.st_size : -1;
}

TEST_F(TextWriting, DigitsAloneAndOnlyAtClose) {
  dir.write("TAMBRIL.SOL", "an older and much longer answer\r\n");
  OwnedText t("TAMBRIL.SOL");
  REWRITE(t.f);
  ASSERT_EQ(INOUTRES, 0);
  EXPECT_EQ(dir.read("TAMBRIL.SOL"), "");  // emptied at once
  WRITE_TEXT_UINT(0, t.f, 65535);
  WRITE_END(t.f);
  EXPECT_EQ(dir.read("TAMBRIL.SOL"), "");  // still in the buffer
  CLOSE(t.f);
  EXPECT_EQ(INOUTRES, 0);
  EXPECT_EQ(t.f.MODE, FileMode::CLOSED);
  EXPECT_EQ(dir.read("TAMBRIL.SOL"), "65535");
}

TEST_F(TextWriting, NumberForms) {
  OwnedText t("OUT.SOL");
  REWRITE(t.f);
  WRITE_TEXT_UINT(0, t.f, 0);
  WRITE_TEXT_UINT(0, t.f, 4294967295u);
  WRITE_TEXT_UINT(5, t.f, 42);
  WRITE_TEXT_UINT(1, t.f, 123);
  WRITE_TEXT_UINT(-4, t.f, 7);
  CLOSE(t.f);
  EXPECT_EQ(INOUTRES, 0);
  EXPECT_EQ(dir.read("OUT.SOL"), "04294967295   421237");
}

// A full buffer goes to the host only when another character must go in.
TEST_F(TextWriting, FullBufferHandedOnWhenMoreFollows) {
  OwnedText t("OUT.SOL");
  REWRITE(t.f);
  for (int i = 0; i < 64; ++i) WRITE_TEXT_UINT(0, t.f, 1234);  // exactly 256 characters
  EXPECT_EQ(size_on_disk("OUT.SOL"), 0);
  WRITE_TEXT_UINT(0, t.f, 5);
  EXPECT_EQ(size_on_disk("OUT.SOL"), 256);
  for (int i = 0; i < 100; ++i) WRITE_TEXT_UINT(0, t.f, 4294967295u);  // 1000 more
  EXPECT_EQ(size_on_disk("OUT.SOL"), 1024);
  CLOSE(t.f);
  EXPECT_EQ(INOUTRES, 0);
  std::string expected;
  for (int i = 0; i < 64; ++i) expected += "1234";
  expected += "5";
  for (int i = 0; i < 100; ++i) expected += "4294967295";
  EXPECT_EQ(dir.read("OUT.SOL"), expected);
}

TEST_F(TextWriting, CaseInsensitiveNameWritesTheExistingFile) {
  dir.write("tambril.sol", "999999");
  OwnedText t("TAMBRIL.SOL");
  REWRITE(t.f);
  WRITE_TEXT_UINT(0, t.f, 3);
  CLOSE(t.f);
  EXPECT_EQ(INOUTRES, 0);
  EXPECT_EQ(dir.read("tambril.sol"), "3");
  EXPECT_FALSE(dir.exists("TAMBRIL.SOL"));
}

TEST_F(TextWriting, NewFileGetsOrdinaryMode) {
  const mode_t mask = ::umask(022);
  {
    OwnedText t("TAMBRIL.SOL");
    REWRITE(t.f);
    CLOSE(t.f);
  }
  struct stat info;
  ASSERT_EQ(::stat("TAMBRIL.SOL", &info), 0);
  EXPECT_EQ(info.st_mode & 0777, 0644u);

  // A umask that leaves no permission at all does not make the new file a
  // refused one: it was just created.
  ::umask(0777);
  OwnedText t("OTHER.SOL");
  REWRITE(t.f);
  EXPECT_EQ(INOUTRES, 0);
  WRITE_TEXT_UINT(0, t.f, 8);
  CLOSE(t.f);
  ::umask(mask);
  EXPECT_EQ(INOUTRES, 0);
  EXPECT_EQ(dir.read("OTHER.SOL"), "8");
}

// Every refusal leaves an existing file exactly as it was.
TEST_F(TextWriting, RewriteRefusals) {
  dir.write("READONLY.SOL", "kept");
  ASSERT_EQ(::chmod("READONLY.SOL", 0444), 0);
  dir.write("LOCKED.SOL", "kept too");
  ASSERT_EQ(::mkdir("FOLDER.SOL", 0755), 0);
  dir.write("plain", "x");
  const int holder = ::open("LOCKED.SOL", O_RDONLY);
  ASSERT_GE(holder, 0);
  ASSERT_EQ(::flock(holder, LOCK_EX | LOCK_NB), 0);

  struct Case {
    const char* name;
    std::uint16_t result;
  };
  const Case cases[] = {
      {"READONLY.SOL", 5},   // no write bit at all: refused even for root
      {"LOCKED.SOL", 5},     // held by another holder
      {"FOLDER.SOL", 5},     // a directory
      {"nowhere/OUT.SOL", 2},
      {"plain/OUT.SOL", 3},
  };
  for (const Case& c : cases) {
    INOUTRES = 0;
    OwnedText t(c.name);
    REWRITE(t.f);
    EXPECT_EQ(INOUTRES, c.result) << c.name;
    EXPECT_EQ(t.f.MODE, FileMode::CLOSED) << c.name;
  }
  ::close(holder);
  EXPECT_EQ(dir.read("READONLY.SOL"), "kept");
  EXPECT_EQ(dir.read("LOCKED.SOL"), "kept too");
}

// The host takes nothing: CLOSE leaves 101 and still closes the file.
TEST_F(TextWriting, CloseOntoFullDevice) {
  ASSERT_EQ(::symlink("/dev/full", "TAMBRIL.SOL"), 0);
  const int before = open_descriptors();
  OwnedText t("TAMBRIL.SOL");
  REWRITE(t.f);
  ASSERT_EQ(INOUTRES, 0);
  EXPECT_EQ(open_descriptors(), before + 1);
  WRITE_TEXT_UINT(0, t.f, 3);
  WRITE_END(t.f);
  EXPECT_EQ(INOUTRES, 0);
  CLOSE(t.f);
  EXPECT_EQ(INOUTRES, 101);
  EXPECT_EQ(t.f.MODE, FileMode::CLOSED);
  EXPECT_EQ(open_descriptors(), before);
}

TEST_F(TextWriting, FullBufferOntoFullDevice) {
  ASSERT_EQ(::symlink("/dev/full", "OUT.SOL"), 0);
  OwnedText t("OUT.SOL");
  REWRITE(t.f);
  for (int i = 0; i < 26 && INOUTRES == 0; ++i) WRITE_TEXT_UINT(0, t.f, 4294967295u);
  EXPECT_EQ(INOUTRES, 101);
}

// A non-console channel keeps ended lines until it is flushed; a console
// channel hands each line on as soon as it ends. What a channel has handed on
// is read up to a marker that the test writes to the same descriptor after
// it: the pipe or terminal keeps their order, so a late delivery (a
// terminal's bytes pass through a queue of the kernel's) can neither hide a
// byte handed on too early nor miss one handed on in time.
constexpr char kMarker = '#';

std::string handed_on(int written_to, int read_from) {
  if (::write(written_to, &kMarker, 1) != 1) return "(the marker could not be written)";
  std::string bytes;
  char block[64];
  while (bytes.empty() || bytes.back() != kMarker) {
    // Bounded only so that a lost marker fails the test instead of hanging it.
    pollfd p{read_from, POLLIN, 0};
    if (::poll(&p, 1, 60 * 1000) != 1) return bytes + "(no marker within a minute)";
    const ssize_t n = ::read(read_from, block, sizeof block);
    if (n <= 0) return bytes + "(the channel ended)";
    bytes.append(block, static_cast<std::size_t>(n));
  }
  bytes.pop_back();
  return bytes;
}

TEST(StandardChannel, PipeIsFlushedOnlyOnRequest) {
  int ends[2];
  ASSERT_EQ(::pipe(ends), 0);
  TEXT channel;
  OPEN_STANDARD_OUTPUT(channel, ends[1]);
  EXPECT_FALSE(channel.CONSOLE);
  WRITE_TEXT_STRING(channel, "line");
  WRITELN_END(channel);
  EXPECT_EQ(handed_on(ends[1], ends[0]), "");
  FLUSH_OUTPUT(channel);
  EXPECT_EQ(handed_on(ends[1], ends[0]), "line\r\n");
  ::close(ends[0]);
  ::close(ends[1]);
}

TEST(StandardChannel, ConsoleGetsEachEndedLine) {
  const int master = ::posix_openpt(O_RDWR | O_NOCTTY);
  if (master < 0 || ::grantpt(master) != 0 || ::unlockpt(master) != 0) GTEST_SKIP() << "no pseudo-terminal here";
  const int console = ::open(::ptsname(master), O_RDWR | O_NOCTTY);
  ASSERT_GE(console, 0);
  termios raw;
  ASSERT_EQ(::tcgetattr(console, &raw), 0);
  ::cfmakeraw(&raw);  // bytes through unchanged
  ASSERT_EQ(::tcsetattr(console, TCSANOW, &raw), 0);

  TEXT channel;
  OPEN_STANDARD_OUTPUT(channel, console);
  EXPECT_TRUE(channel.CONSOLE);
  WRITE_TEXT_STRING(channel, "part");
  EXPECT_EQ(handed_on(console, master), "");
  WRITELN_END(channel);
  EXPECT_EQ(handed_on(console, master), "part\r\n");
  ::close(console);
  ::close(master);
}

}  // namespace
