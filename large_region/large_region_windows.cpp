// A block as committed virtual memory: Windows hands out its pages zero
// filled on first touch, and aligns the block to 64 KiB.
#include <windows.h>

#include "large_region.h"

namespace large_region {

void* Map(std::size_t size) noexcept {
  if (size == 0) return nullptr;
  return ::VirtualAlloc(nullptr, size, MEM_RESERVE | MEM_COMMIT, PAGE_READWRITE);
}

void Unmap(void* block, std::size_t) noexcept {
  if (block != nullptr) ::VirtualFree(block, 0, MEM_RELEASE);
}

}  // namespace large_region
