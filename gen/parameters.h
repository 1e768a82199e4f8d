// The NAME=VALUE arguments of one call. A kind asks for the names it takes,
// each with its range and default; a name given but never asked for, a value
// out of range or not a whole number is refused.
#pragma once

#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace gen {

class Parameters {
 public:
  // Refuses an argument that is not NAME=VALUE and a name given twice.
  Parameters(std::string kind, const std::vector<std::string>& arguments);

  const std::string& kind() const { return kind_; }
  bool Has(const std::string& name) const { return given_.count(name) != 0; }

  // A whole number from low to high; `fallback` when the name is not given.
  // `why` ends the refusal: "... from LOW to HIGH" + why.
  std::int64_t Number(const std::string& name, std::int64_t fallback, std::int64_t low, std::int64_t high,
                      const std::string& why = "");
  // A number no range check has looked at yet; the caller refuses it itself.
  std::int64_t AnyNumber(const std::string& name, std::int64_t fallback);
  // One of `choices`; `fallback` when the name is not given.
  std::string Word(const std::string& name, const std::string& fallback, const std::vector<std::string>& choices);
  std::uint64_t Seed();

  // Refuses any name that the kind never asked for.
  void RefuseUnasked() const;
  // The text of a given value, for refusals.
  std::string Given(const std::string& name) const;

 private:
  std::string kind_;
  std::map<std::string, std::string> given_;
  std::set<std::string> asked_;
};

}  // namespace gen
