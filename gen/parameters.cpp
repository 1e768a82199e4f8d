/*
 * Splits the arguments into a map of names and texts, then parses each text when a kind asks for
 * it. Each getter first records its name in asked_, whether or not it was given, and RefuseUnasked
 * compares the two sets of names, so it belongs after the last getter. Has records nothing. The
 * code counts on Refuse not returning: Word, for one, has no value to return after it.
 */
#include "parameters.h"

#include "refusal.h"

namespace gen {
namespace {

// Optional minus sign and decimal digits, within 64 bits; anything else is not a number.
bool ParseWhole(const std::string& text, std::int64_t* value) {
  std::size_t i = 0;
  const bool negative = !text.empty() && text[0] == '-';
  if (negative) i = 1;
  // Catches both an empty text and a minus sign alone.
  if (i == text.size()) return false;
  std::uint64_t magnitude = 0;
  for (; i < text.size(); ++i) {
    if (text[i] < '0' || text[i] > '9') return false;
    const unsigned digit = static_cast<unsigned>(text[i] - '0');
    // Tested before multiplying, so the product cannot wrap: after 922337203685477580 a last digit
    // 7 passes, but 8 lowers the bound to 922337203685477579 and fails. The limit holds for the
    // magnitude, so negating it cannot overflow either.
    if (magnitude > (static_cast<std::uint64_t>(INT64_MAX) - digit) / 10) return false;
    magnitude = magnitude * 10 + digit;
  }
  *value = negative ? -static_cast<std::int64_t>(magnitude) : static_cast<std::int64_t>(magnitude);
  return true;
}

std::string Join(const std::vector<std::string>& words) {
  std::string text;
  for (const std::string& word : words) text += (text.empty() ? "" : ", ") + word;
  return text;
}

}  // namespace

Parameters::Parameters(std::string kind, const std::vector<std::string>& arguments) : kind_(std::move(kind)) {
  for (const std::string& argument : arguments) {
    const std::size_t equals = argument.find('=');
    // The first equals sign splits, so a=b=c gives the name a the value b=c, and a= gives it an
    // empty value.
    if (equals == std::string::npos || equals == 0) Refuse("'" + argument + "' is not NAME=VALUE");
    const std::string name = argument.substr(0, equals);
    if (!given_.emplace(name, argument.substr(equals + 1)).second) Refuse(name + " is given twice");
  }
}

// The name must have been given, as at() throws std::out_of_range otherwise.
std::string Parameters::Given(const std::string& name) const { return name + "=" + given_.at(name); }

std::int64_t Parameters::AnyNumber(const std::string& name, std::int64_t fallback) {
  asked_.insert(name);
  const auto found = given_.find(name);
  if (found == given_.end()) return fallback;
  std::int64_t value = 0;
  if (!ParseWhole(found->second, &value)) Refuse(kind_ + ": " + Given(name) + ": not a whole number");
  return value;
}

std::int64_t Parameters::Number(const std::string& name, std::int64_t fallback, std::int64_t low, std::int64_t high,
                                const std::string& why) {
  const std::int64_t value = AnyNumber(name, fallback);
  // The fallback is checked too: a default of 5 in a range from 10 to 20 makes the argument
  // compulsory. The empty range is tested first, since no value could satisfy the later messages.
  if (value < low || value > high) {
    if (low > high) Refuse(kind_ + ": no value of " + name + " can make this kind" + why);
    if (!Has(name)) {
      Refuse(kind_ + ": " + name + " must be given: it needs a value from " + std::to_string(low) + " to " +
             std::to_string(high) + why);
    }
    if (low == high) Refuse(kind_ + ": " + Given(name) + ": this kind needs " + name + "=" + std::to_string(low) + why);
    Refuse(kind_ + ": " + Given(name) + ": this kind needs " + name + " from " + std::to_string(low) + " to " +
           std::to_string(high) + why);
  }
  return value;
}

std::string Parameters::Word(const std::string& name, const std::string& fallback,
                             const std::vector<std::string>& choices) {
  asked_.insert(name);
  const auto found = given_.find(name);
  if (found == given_.end()) return fallback;
  for (const std::string& choice : choices) {
    if (found->second == choice) return choice;
  }
  Refuse(kind_ + ": " + Given(name) + ": " + name + " is one of " + Join(choices));
}

std::uint64_t Parameters::Seed() {
  asked_.insert("seed");
  const auto found = given_.find("seed");
  if (found == given_.end()) return 1;
  const std::string& text = found->second;
  std::uint64_t seed = 0;
  bool digits = !text.empty();
  for (const char c : text) {
    if (c < '0' || c > '9') {
      digits = false;
      break;
    }
    const unsigned digit = static_cast<unsigned>(c - '0');
    // The same test as in ParseWhole, over the full unsigned range: after 1844674407370955161 a
    // last digit 5 passes and 6 does not.
    if (seed > (UINT64_MAX - digit) / 10) {
      digits = false;
      break;
    }
    seed = seed * 10 + digit;
  }
  if (!digits) Refuse(kind_ + ": " + Given("seed") + ": the seed is a whole number from 0 to 18446744073709551615");
  return seed;
}

void Parameters::RefuseUnasked() const {
  // Both containers are sorted, so the refusal names the alphabetically first unasked name and
  // lists the accepted ones in order.
  for (const auto& [name, value] : given_) {
    if (asked_.count(name) == 0) {
      std::vector<std::string> taken(asked_.begin(), asked_.end());
      Refuse(kind_ + " takes no " + name + " (it takes " + Join(taken) + ")");
    }
  }
}

}  // namespace gen
