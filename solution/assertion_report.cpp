/*
 * Builds the report of a failed rule in a stack buffer from its table row, writes it to standard
 * error and ends the process. Append checks no bounds, so the compile-time check of every row
 * keeps the text inside the buffer.
 */
#include "assertion_report.h"

#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <cstring>

#include "process_end.h"

namespace solution {
namespace {

constexpr std::size_t kReportRoom = 256;

// The fixed words and source name take 18 + 7 + 11 + 7 = 43 characters, 55 with number and
// newline, so 64 covers them and an expression may have 192.
constexpr bool EveryReportFits() {
  for (const AssertionRow& rule : kAssertionTable) {
    std::size_t length = 0;
    while (rule.expression[length] != '\0') ++length;
    // Fixed words, source name, up to 11 characters of line number, newline.
    if (length + 64 > kReportRoom) return false;
  }
  return true;
}
static_assert(EveryReportFits(), "an expression text is too long for the report buffer");

// Copies no terminating zero; returns where the next part goes.
char* Append(char* to, const char* text) {
  const std::size_t length = std::strlen(text);
  std::memcpy(to, text, length);
  return to + length;
}

}  // namespace

void AssertionFailed(Assertion row) {
  const AssertionRow& rule = kAssertionTable[row];
  char report[kReportRoom];
  char* end = Append(report, "Assertion failed: ");
  end = Append(end, rule.expression);
  end = Append(end, ", file ");
  end = Append(end, kSourceName);
  end = Append(end, ", line ");
  // The bound keeps one byte for the newline.
  end = std::to_chars(end, report + kReportRoom - 1, rule.line).ptr;
  *end++ = '\n';

  // Best effort: the process ends abnormally whether or not the report got out.
  for (const char* at = report; at < end;) {
    const ssize_t taken = write(STDERR_FILENO, at, static_cast<std::size_t>(end - at));
    if (taken > 0) {
      // After a partial write, the rest follows.
      at += taken;
    } else if (taken < 0 && errno == EINTR) {
      continue;
    } else {
      break;
    }
  }
  EndAbnormally();
}

}  // namespace solution
