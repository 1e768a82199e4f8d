// The generator's only source of chance: a 64-bit counter mixed by the
// splitmix64 finaliser, with range and shuffle functions of its own, so the
// same seed gives the same numbers with every compiler and library.
#pragma once

#include <cstdint>
#include <utility>
#include <vector>

namespace gen {

class RandomSource {
 public:
  explicit RandomSource(std::uint64_t seed) : state_(seed) {}

  std::uint64_t Next();
  // Uniform in 0..bound-1; bound is at least 1.
  std::uint64_t Below(std::uint64_t bound);
  // Uniform in low..high, both included; low <= high.
  int Between(int low, int high);
  // True with probability percent/100 (whole per cents, no floating point).
  bool Percent(int percent) { return static_cast<int>(Below(100)) < percent; }

  template <typename T>
  void Shuffle(std::vector<T>& items) {
    for (std::size_t i = items.size(); i > 1; --i) std::swap(items[i - 1], items[Below(i)]);
  }

 private:
  std::uint64_t state_;
};

}  // namespace gen
