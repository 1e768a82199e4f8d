// The region as an anonymous mapping aligned to a 2 MiB page and advised for
// huge pages, so that the kernel fills it a 2 MiB page at a time rather than
// taking a fault for every 4 KiB.
#include <sys/mman.h>

#include <cstdint>

#include "large_region.h"

namespace explain {

unsigned char* ReserveLargeRegion(std::size_t size) noexcept {
  constexpr std::size_t kHugePage = std::size_t{2} << 20;
  void* const mapped = ::mmap(nullptr, size + kHugePage, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  if (mapped == MAP_FAILED) return nullptr;
  const std::uintptr_t start = reinterpret_cast<std::uintptr_t>(mapped);
  unsigned char* const region = reinterpret_cast<unsigned char*>((start + kHugePage - 1) & ~(kHugePage - 1));
#ifdef MADV_HUGEPAGE
  // Declined advice changes nothing but speed.
  ::madvise(region, size, MADV_HUGEPAGE);
#endif
  return region;
}

}  // namespace explain
