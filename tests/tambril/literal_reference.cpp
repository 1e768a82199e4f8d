#include "literal_reference.h"

#include <cstring>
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
    while (at_ < text_.size() && static_cast<unsigned char>(text_[at_]) <= 32) ++at_;
    std::size_t end = at_;
    while (end < text_.size() && static_cast<unsigned char>(text_[end]) > 32) ++end;
    const std::string token = text_.substr(at_, end - at_);
    at_ = end;
    if (token.empty()) return 0;

    std::size_t i = 0;
    bool negative = false;
    if (token[0] == '+' || token[0] == '-') {
      negative = token[0] == '-';
      ++i;
    }
    if (i == token.size() || (negative && !is_signed)) throw Stop{106, false};
    std::int64_t value = 0;
    const std::int64_t limit = !is_signed ? 4294967295LL : negative ? 2147483648LL : 2147483647LL;
    for (; i < token.size(); ++i) {
      if (token[i] < '0' || token[i] > '9') throw Stop{106, false};
      value = value * 10 + (token[i] - '0');
      if (value > limit) throw Stop{106, false};
    }
    return negative ? -value : value;
  }

  // Skips the rest of the line, its line feed included.
  void skip_line() {
    while (at_ < text_.size() && text_[at_] != '\n') ++at_;
    if (at_ < text_.size()) ++at_;
  }

 private:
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
  bool run_loop(std::uint32_t step_limit, std::uint32_t& steps) {
    W = 0;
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
    }
  }
};

}  // namespace

Outcome run(const std::string& input, std::uint32_t step_limit) {
  static Program program;  // 4 MB of matrix: one instance, reset per run
  program.reset();
  Outcome outcome;
  try {
    program.load(input);
    if (!program.run_loop(step_limit, outcome.steps)) {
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
