#include "huge_pages.h"

#if __has_include(<sys/mman.h>)
#include <sys/mman.h>
#endif

namespace solution {

void AdviseHugePages([[maybe_unused]] void* start, [[maybe_unused]] std::size_t size) {
#ifdef MADV_HUGEPAGE
  // Declined advice changes nothing but speed, so its result is not examined.
  madvise(start, size, MADV_HUGEPAGE);
#endif
}

}  // namespace solution
