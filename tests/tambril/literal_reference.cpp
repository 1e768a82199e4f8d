#include "literal_reference.h"

#include <algorithm>
#include <cstring>
#include <string_view>
#include <vector>

namespace literal {
namespace {

// A run-time error stop: unwinds out of the program.
struct Stop {
  unsigned number;
  bool in_sum;
};

class Reader {
 public:
  explicit Reader(const std::string& text) : text_(text) {}

  // A number, or 0 at the end of the data.
  std::int64_t number(bool is_signed) {
    while (!at_end() && code(at_) <= 32) ++at_;
    const std::size_t start = at_;
    while (!at_end() && code(at_) > 32 && at_ - start < 255) ++at_;
    if (at_ == start) return 0;
    return value_of(std::string_view(text_).substr(start, at_ - start), is_signed);
  }

  // Skips the rest of the line, its line end (LF, CR or CR LF) included, but
  // never a code 26.
  void skip_line() {
    while (!at_end()) {
      const char c = text_[at_++];
      if (c == '\n') return;
      if (c == '\r') {
        if (!at_end() && text_[at_] == '\n') ++at_;
        return;
      }
    }
  }

 private:
  unsigned code(std::size_t at) const { return static_cast<unsigned char>(text_[at]); }
  // The end of the text, or a code 26: the end of the data.
  bool at_end() const { return at_ >= text_.size() || code(at_) == 26; }

  static int digit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return 99;
  }

  // An optional sign, an optional base prefix ($ or 0x/0X 16, % 2, & 8), then
  // digits of the base. Unsigned: 0 to 2^32 - 1, no "-". Signed: decimal
  // within 32 bits; another base up to 2^32 - 1 taken as two's complement
  // and then negated after a "-".
  static std::int64_t value_of(std::string_view token, bool is_signed) {
    std::size_t i = 0;
    bool negative = false;
    if (token[i] == '+' || token[i] == '-') {
      negative = token[i] == '-';
      ++i;
    }
    int base = 10;
    if (i < token.size() && token[i] == '$') {
      base = 16;
      ++i;
    } else if (i < token.size() && token[i] == '%') {
      base = 2;
      ++i;
    } else if (i < token.size() && token[i] == '&') {
      base = 8;
      ++i;
    } else if (i + 1 < token.size() && token[i] == '0' && (token[i + 1] == 'x' || token[i + 1] == 'X')) {
      base = 16;
      i += 2;
    }
    if (i == token.size() || (negative && !is_signed)) throw Stop{106, false};
    const std::int64_t limit = !is_signed || base != 10 ? 4294967295LL : negative ? 2147483648LL : 2147483647LL;
    std::int64_t value = 0;
    for (; i < token.size(); ++i) {
      const int d = digit(token[i]);
      if (d >= base) throw Stop{106, false};
      value = value * base + d;
      if (value > limit) throw Stop{106, false};
    }
    if (!is_signed) return value;
    std::uint32_t bits = static_cast<std::uint32_t>(value);
    if (negative) bits = 0u - bits;
    return static_cast<std::int32_t>(bits);
  }

  const std::string& text_;
  std::size_t at_ = 0;
};

constexpr unsigned kMax = 2000;

// The program's globals, 1-based as in the program.
struct Program {
  std::uint16_t N = 0;
  std::int32_t M = 0;
  std::vector<std::uint8_t> A = std::vector<std::uint8_t>((kMax + 1) * (kMax + 1), 0);
  std::uint8_t Q[kMax + 1] = {};
  std::uint8_t X[kMax + 1] = {};
  std::uint8_t Y[kMax + 1] = {};
  std::uint16_t I = 0, J = 0;
  std::int32_t C = 0;
  std::uint16_t R = 0, W = 0;
  std::vector<std::uint32_t> set_entries;  // so the next run can clear A quickly

  // Everything zero again, as at the start of a process.
  void reset() {
    for (std::uint32_t entry : set_entries) A[entry] = 0;
    set_entries.clear();
    N = 0;
    M = 0;
    std::memset(Q, 0, sizeof Q);
    std::memset(X, 0, sizeof X);
    std::memset(Y, 0, sizeof Y);
    I = J = 0;
    C = 0;
    R = W = 0;
  }

  std::uint8_t& a(unsigned i, unsigned j) { return A[i * (kMax + 1) + j]; }

  static void range_error(bool in_sum = false) { throw Stop{201, in_sum}; }

  void load(const std::string& input) {
    Reader f(input);
    std::int64_t value = f.number(false);
    if (value > 65535) range_error();
    N = static_cast<std::uint16_t>(value);
    f.skip_line();
    for (std::uint32_t i = 1; i <= N; ++i) {
      I = static_cast<std::uint16_t>(i);
      value = f.number(false);
      if (I < 1 || I > kMax) range_error();
      if (value > 255) range_error();
      Q[I] = static_cast<std::uint8_t>(value);
    }
    M = static_cast<std::int32_t>(f.number(true));
    f.skip_line();
    for (std::int64_t c = 1; c <= M; ++c) {
      C = static_cast<std::int32_t>(c);
      value = f.number(false);
      if (value > 65535) range_error();
      I = static_cast<std::uint16_t>(value);
      value = f.number(false);
      if (value > 65535) range_error();
      J = static_cast<std::uint16_t>(value);
      f.skip_line();
      if (I < 1 || I > kMax) range_error();
      if (J < 1 || J > kMax) range_error();
      a(I, J) = 1;
      a(J, I) = 1;
      set_entries.push_back(I * (kMax + 1) + J);
      set_entries.push_back(J * (kMax + 1) + I);
    }
  }

  std::uint16_t SUM() {
    std::uint16_t total = 0;
    for (std::uint32_t i = 1; i <= N; ++i) {
      if (std::uint32_t{total} + Q[i] > 65535) range_error(true);
      total = static_cast<std::uint16_t>(total + Q[i]);
    }
    return total;
  }

  bool GETINF() {
    for (std::uint32_t i = 1; i <= N; ++i) {
      if (X[i] != Q[i]) return false;
    }
    return true;
  }

  bool FOUND(std::uint16_t i) {
    for (std::uint32_t j = 1; j <= N; ++j) {
      if (a(i, j) == 1 && Y[j] == 1 && j != i) return true;
    }
    return false;
  }

  // False when the step limit ran out.
  bool run_loop(std::uint32_t step_limit, bool skip_repeats, std::uint32_t& steps) {
    W = 0;
    std::vector<std::uint8_t> after;  // the marks after step s at (s - 1) * N
    for (;;) {
      if (steps == step_limit) return false;
      ++steps;
      std::memcpy(Y + 1, Q + 1, kMax);
      for (std::uint32_t i = 1; i <= N; ++i) {
        I = static_cast<std::uint16_t>(i);
        if (Q[I] == 0) {
          for (std::uint32_t j = 1; j <= N; ++j) {
            if (a(I, j) == 1 && Y[j] == 1) {
              Q[I] = 1;
              break;
            }
          }
        }
        if (Q[I] == 1 && !FOUND(I)) Q[I] = 0;
      }
      if (SUM() > R) R = SUM();
      W = static_cast<std::uint16_t>(W + 1);
      if (W == 3) std::memcpy(X + 1, Q + 1, kMax);
      if (GETINF() && W != 3) return true;
      if (skip_repeats) {
        for (std::uint32_t earlier = 1; earlier < steps; ++earlier) {
          if (std::equal(Q + 1, Q + 1 + N, after.begin() + (earlier - 1) * N)) {
            return skip_round_cycle(after, earlier, step_limit, steps);
          }
        }
        after.insert(after.end(), Q + 1, Q + 1 + N);
      }
    }
  }

  // The marks after step `steps` are those after step `first`: from `first`
  // on they go round the cycle of the steps first .. steps - 1. Finds the
  // step at which the loop ends and leaves Q, Y, X and W as the loop would.
  bool skip_round_cycle(const std::vector<std::uint8_t>& after, std::uint32_t first, std::uint32_t step_limit,
                        std::uint32_t& steps) {
    const std::uint64_t period = steps - first;
    const auto phase = [&](std::uint64_t step) { return (step - first) % period; };
    const auto marks_at = [&](std::uint64_t step) { return after.data() + (first - 1 + phase(step)) * N; };
    // Where X lies on the cycle, if it does.
    bool x_on_cycle = false;
    std::uint64_t x_phase = 0;
    for (std::uint64_t k = 0; k < period; ++k) {
      if (std::equal(X + 1, X + 1 + N, marks_at(first + k))) {
        x_on_cycle = true;
        x_phase = k;
      }
    }
    std::uint64_t step = steps;
    std::uint64_t end = 0;
    while (end == 0) {
      // The first later step with W = 3: X is stored there and the end test
      // does not apply; before it, the first step whose marks equal X ends.
      const std::uint64_t store = step + 1 + (65536 + 3 - (step + 1) % 65536) % 65536;
      if (x_on_cycle) {
        const std::uint64_t match = step + 1 + (period + x_phase - phase(step + 1)) % period;
        if (match < store) end = match;
      }
      if (end == 0) {
        if (store > step_limit) break;
        x_on_cycle = true;
        x_phase = phase(store);
        step = store;
      }
    }
    if (end == 0 || end > step_limit) {
      steps = step_limit;
      return false;
    }
    std::memcpy(X + 1, marks_at(x_phase + first), N);
    std::memcpy(Y + 1, marks_at(end - 1), N);
    std::memcpy(Q + 1, marks_at(end), N);
    W = static_cast<std::uint16_t>(end);
    steps = static_cast<std::uint32_t>(end);
    return true;
  }
};

}  // namespace

Outcome run(const std::string& input, std::uint32_t step_limit, bool skip_repeats) {
  static Program program;  // 4 MB of matrix: one instance, reset per run
  program.reset();
  Outcome outcome;
  try {
    program.load(input);
    if (!program.run_loop(step_limit, skip_repeats, outcome.steps)) {
      outcome.gave_up = true;
      return outcome;
    }
    if (program.SUM() > program.R) program.R = program.SUM();
    outcome.answer = program.R;
  } catch (const Stop& stop) {
    outcome.error = stop.number;
    outcome.in_sum = stop.in_sum;
  }
  return outcome;
}

}  // namespace literal
