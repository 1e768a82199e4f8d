#include "random_source.h"

namespace gen {

std::uint64_t RandomSource::BelowLarge(std::uint64_t bound) {
  // Values in the last incomplete run of `bound` are drawn again, so that no
  // remainder is more likely than another.
  const std::uint64_t limit = UINT64_MAX - UINT64_MAX % bound;
  std::uint64_t value;
  do {
    value = Next();
  } while (value >= limit);
  return value % bound;
}

int RandomSource::Between(int low, int high) {
  return low + static_cast<int>(Below(static_cast<std::uint64_t>(high - low) + 1));
}

}  // namespace gen
