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

  std::uint64_t Next() {
    std::uint64_t z = (state_ += 0x9E3779B97F4A7C15ULL);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
    return z ^ (z >> 31);
  }
  // Uniform in 0..bound-1; bound is at least 1.
  std::uint64_t Below(std::uint64_t bound) {
    if (bound > UINT32_MAX) return BelowLarge(bound);
    // The high half of a 32-bit number times the bound, with the few low
    // halves that would favour some results drawn again: no division on the
    // common path, and only 64-bit products, which every target has.
    const std::uint32_t small = static_cast<std::uint32_t>(bound);
    std::uint64_t product = (Next() >> 32) * small;
    if (static_cast<std::uint32_t>(product) < small) {
      const std::uint32_t threshold = static_cast<std::uint32_t>(0U - small) % small;
      while (static_cast<std::uint32_t>(product) < threshold) product = (Next() >> 32) * small;
    }
    return product >> 32;
  }
  // Uniform in low..high, both included; low <= high.
  int Between(int low, int high);
  // Two numbers uniform in 0..bound-1 (bound from 1 to 2^32 - 1), one from
  // each half of a single draw: a pair of vertices at the cost of one number.
  void BelowTwice(std::uint32_t bound, std::uint32_t* first, std::uint32_t* second) {
    for (;;) {
      const std::uint64_t word = Next();
      const std::uint64_t high = (word >> 32) * bound;
      const std::uint64_t low = (word & UINT32_MAX) * bound;
      if (static_cast<std::uint32_t>(high) < bound || static_cast<std::uint32_t>(low) < bound) {
        const std::uint32_t threshold = static_cast<std::uint32_t>(0U - bound) % bound;
        if (static_cast<std::uint32_t>(high) < threshold || static_cast<std::uint32_t>(low) < threshold) continue;
      }
      *first = static_cast<std::uint32_t>(high >> 32);
      *second = static_cast<std::uint32_t>(low >> 32);
      return;
    }
  }
  // True with probability percent/100 (whole per cents, no floating point).
  bool Percent(int percent) { return static_cast<int>(Below(100)) < percent; }

  template <typename T>
  void Shuffle(std::vector<T>& items) {
    for (std::size_t i = items.size(); i > 1; --i) std::swap(items[i - 1], items[Below(i)]);
  }

 private:
  std::uint64_t BelowLarge(std::uint64_t bound);
  std::uint64_t state_;
};

}  // namespace gen
