// The accepted and refused spellings of a number, for both readers.
#include "number_reading.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <string>

namespace {

// One row of the unsigned table. When accepted is false the value is a filler 0 that the loop
// never compares.
struct UnsignedCase {
  std::string token;
  bool accepted;
  std::uint32_t value;
};

struct SignedCase {
  std::string token;
  bool accepted;
  std::int32_t value;
};

// Thirty-two binary ones spell 4294967295, the largest accepted value. The refused row puts one
// more 1 in front, which makes 33 significant digits and overflows.
const std::string kOnes32(32, '1');

TEST(NumberReading, UnsignedForms) {
  const UnsignedCase cases[] = {
      // accepted
      {"0", true, 0},
      {"42", true, 42},
      {"0042", true, 42},
      {"000", true, 0},
      {"+42", true, 42},
      {"$2A", true, 42},
      {"$2a", true, 42},
      {"0x2A", true, 42},
      {"0X2a", true, 42},
      {"0x0", true, 0},
      {"%101", true, 5},
      {"&52", true, 42},
      {"+0x2A", true, 42},
      {"+$0", true, 0},
      {"4294967295", true, 4294967295u},
      {"0000000000004294967295", true, 4294967295u},
      {"$FFFFFFFF", true, 4294967295u},
      {"$00000000FFFFFFFF", true, 4294967295u},
      {"%" + kOnes32, true, 4294967295u},
      {"&37777777777", true, 4294967295u},
      // refused
      {"-42", false, 0},
      {"-0", false, 0},
      {"-$2A", false, 0},
      {"4294967296", false, 0},
      {"99999999999", false, 0},
      {"$100000000", false, 0},
      {"%1" + kOnes32, false, 0},
      {"&40000000000", false, 0},
      {"+", false, 0},
      {"-", false, 0},
      {"$", false, 0},
      {"0x", false, 0},
      {"0X", false, 0},
      {"%", false, 0},
      {"&", false, 0},
      {"+$", false, 0},
      {"4a", false, 0},
      {"4.0", false, 0},
      {"4,2", false, 0},
      {"$-2A", false, 0},
      {"0x-1", false, 0},
      {"%2", false, 0},
      {"&8", false, 0},
      {"$G", false, 0},
      {"+-5", false, 0},
      {"++5", false, 0},
      {"$$5", false, 0},
      {"x2A", false, 0},
      {"0b101", false, 0},
      {"1e3", false, 0},
      {"\xB3", false, 0},
      {"3\xA0", false, 0},
  };
  for (const UnsignedCase& c : cases) {
    // No row expects 12345, so a reader that accepts a token without storing its value fails the
    // comparison below.
    std::uint32_t value = 12345;
    const bool accepted = VAL_UINT(c.token.data(), static_cast<int>(c.token.size()), &value);
    EXPECT_EQ(accepted, c.accepted) << "token \"" << c.token << "\"";
    // The value is compared only when both sides accept. A refused token makes no promise here
    // about the output, and a wrong verdict is already reported above.
    if (accepted && c.accepted) {
      EXPECT_EQ(value, c.value) << "token \"" << c.token << "\"";
    }
  }
}

// The sign applies after the digits are taken as 32 bits in the bases other than ten: $FFFFFFFF is
// -1, so -$FFFFFFFF is 1, and -$80000000 wraps back to INT32_MIN. Decimal tokens must fit the
// signed range instead, so 4294967295 is refused.
TEST(NumberReading, SignedForms) {
  const SignedCase cases[] = {
      // accepted
      {"42", true, 42},
      {"-42", true, -42},
      {"-0", true, 0},
      {"+42", true, 42},
      {"2147483647", true, 2147483647},
      {"-2147483648", true, INT32_MIN},
      {"-002147483648", true, INT32_MIN},
      {"-$2A", true, -42},
      {"+0x2A", true, 42},
      {"-%101", true, -5},
      {"-&52", true, -42},
      // other bases take the full 32 bits as two's complement
      {"$7FFFFFFF", true, 2147483647},
      {"$80000000", true, INT32_MIN},
      {"$FFFFFFFF", true, -1},
      {"0xFFFFFFFE", true, -2},
      {"%1" + std::string(31, '0'), true, INT32_MIN},
      {"&37777777777", true, -1},
      {"-$FFFFFFFF", true, 1},
      {"-$80000000", true, INT32_MIN},
      // refused
      {"2147483648", false, 0},
      {"-2147483649", false, 0},
      {"4294967295", false, 0},
      {"$100000000", false, 0},
      {"-$100000000", false, 0},
      {"+", false, 0},
      {"-", false, 0},
      {"$", false, 0},
      {"0x", false, 0},
      {"-0x", false, 0},
      {"$-2A", false, 0},
      {"%2", false, 0},
      {"&8", false, 0},
      {"4a", false, 0},
      {"--5", false, 0},
      {"-+5", false, 0},
      {"5-", false, 0},
  };
  for (const SignedCase& c : cases) {
    std::int32_t value = 12345;
    const bool accepted = VAL_SINT(c.token.data(), static_cast<int>(c.token.size()), &value);
    EXPECT_EQ(accepted, c.accepted) << "token \"" << c.token << "\"";
    if (accepted && c.accepted) {
      EXPECT_EQ(value, c.value) << "token \"" << c.token << "\"";
    }
  }
}

TEST(NumberReading, StartOfDigits) {
  // digits_at counts from 0 and lies behind the sign, the prefix and the leading zeros: in "-$0F"
  // these take places 0 to 2, which leaves 3. A zero is skipped only when another character
  // follows, even a wrong one, so "000" gives 2 and "0a" gives 1. When no digits follow, as in
  // "0x" or "-", it equals the token's length.
  struct Case {
    std::string token;
    bool negative;
    int base;
    int digits_at;
  };
  const Case cases[] = {
      {"0", false, 10, 0},     {"000", false, 10, 2},  {"-$0F", true, 16, 3},
      {"0x", false, 16, 2},    {"+0X00a", false, 16, 5}, {"%0", false, 2, 1},
      {"&007", false, 8, 3},   {"-", true, 10, 1},     {"0a", false, 10, 1},
  };
  for (const Case& c : cases) {
    const NumberStart start = INITVAL(c.token.data(), static_cast<int>(c.token.size()));
    EXPECT_EQ(start.negative, c.negative) << c.token;
    EXPECT_EQ(start.base, c.base) << c.token;
    EXPECT_EQ(start.digits_at, c.digits_at) << c.token;
  }
}

std::string spelled(std::uint64_t magnitude, int base, bool upper) {
  // The loop below would leave the text empty for 0, which is no number.
  if (magnitude == 0) return "0";
  const char* digits = upper ? "0123456789ABCDEF" : "0123456789abcdef";
  std::string text;
  // Remainders come lowest digit first, so each goes in at the front: 5 in base 2 grows as "1",
  // "01", "101".
  for (; magnitude != 0; magnitude /= static_cast<unsigned>(base)) text.insert(text.begin(), digits[magnitude % base]);
  return text;
}

// Every 32-bit magnitude written in every base, with and without sign and
// leading zeros, reads back as the value that its spelling stands for; the
// limits are drawn often.
TEST(NumberReading, RandomSpellingsReadBack) {
  // The fixed seed repeats the same tokens in every run. An added or removed draw changes all the
  // cases after it.
  std::mt19937_64 random(20240611);
  const std::uint64_t edges[] = {0, 1, 2147483647, 2147483648, 2147483649, 4294967295, 4294967296};
  const int bases[] = {10, 16, 2, 8};
  for (int round = 0; round < 20000; ++round) {
    // The modulus is one above 2^32, so even the plain draws can reach 4294967296, the first
    // magnitude that both readers must refuse.
    const std::uint64_t magnitude = (round % 4 == 0) ? edges[random() % 7] : random() % 4294967297;
    const int base = bases[random() % 4];
    const int sign = static_cast<int>(random() % 3);  // none, "+", "-"
    const char* prefix = base == 2 ? "%" : base == 8 ? "&" : base == 10 ? "" : (random() % 2 != 0) ? "$" : "0x";
    std::string token = sign == 1 ? "+" : sign == 2 ? "-" : "";
    token += prefix;
    token.append(random() % 3, '0');
    token += spelled(magnitude, base, random() % 2 != 0);
    const int length = static_cast<int>(token.size());
    const bool negative = sign == 2;

    std::uint32_t u = 0;
    // A minus sign is refused whatever follows, even for magnitude 0.
    const bool u_expected = !negative && magnitude <= 4294967295u;
    ASSERT_EQ(VAL_UINT(token.data(), length, &u), u_expected) << token;
    if (u_expected) {
      ASSERT_EQ(u, magnitude) << token;
    }

    std::int32_t s = 0;
    // The sign moves the limit in base 10 only: 2147483648 is accepted with "-" and refused
    // without it, while $80000000 is accepted either way.
    const std::uint64_t limit = base != 10 ? 4294967295u : negative ? 2147483648u : 2147483647u;
    const bool s_expected = magnitude <= limit;
    ASSERT_EQ(VAL_SINT(token.data(), length, &s), s_expected) << token;
    if (s_expected) {
      // The low 32 bits as a signed number, negated in 64 bits, wrapped back.
      const std::int64_t as_signed = static_cast<std::int32_t>(static_cast<std::uint32_t>(magnitude));
      // Negating INT32_MIN would overflow 32 bits. In 64 bits it gives 2147483648, whose low 32
      // bits read as INT32_MIN again.
      const std::int64_t wide = negative ? -as_signed : as_signed;
      ASSERT_EQ(s, static_cast<std::int32_t>(static_cast<std::uint32_t>(wide & 0xFFFFFFFF))) << token;
    }
  }
}

}  // namespace
