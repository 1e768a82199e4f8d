// The region as committed virtual memory: Windows hands out its pages zero
// filled on first touch, and aligns the region to 64 KiB.
#include <windows.h>

#include "large_region.h"

namespace explain {

unsigned char* ReserveLargeRegion(std::size_t size) noexcept {
  return static_cast<unsigned char*>(::VirtualAlloc(nullptr, size, MEM_RESERVE | MEM_COMMIT, PAGE_READWRITE));
}

}  // namespace explain
