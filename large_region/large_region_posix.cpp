// A block as an anonymous mapping aligned to a 2 MiB page and advised for
// huge pages: the kernel backs an aligned, advised range whole huge pages at
// a time. The mapping is trimmed to whole huge pages around the block, so
// that unmapping needs nothing but the block and its size.
#include <sys/mman.h>

#include <cstdint>

#include "large_region.h"
#include "poisoning.h"

namespace large_region {

namespace {

constexpr std::size_t kHugePage = std::size_t{2} << 20;

std::size_t Reserved(std::size_t size) { return (size + kHugePage - 1) / kHugePage * kHugePage; }

}  // namespace

void* Map(std::size_t size) noexcept {
  const std::size_t reserved = Reserved(size);
  if (size == 0 || reserved < size || reserved + kHugePage < reserved) return nullptr;
  void* const mapped = ::mmap(nullptr, reserved + kHugePage, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  if (mapped == MAP_FAILED) return nullptr;
  auto* const start = static_cast<unsigned char*>(mapped);
  const std::uintptr_t address = reinterpret_cast<std::uintptr_t>(start);
  unsigned char* const block = start + ((kHugePage - address % kHugePage) % kHugePage);
  // Both ends lie on page boundaries: mmap's start does, and the block and
  // the reservation are whole huge pages.
  if (block != start) ::munmap(start, static_cast<std::size_t>(block - start));
  unsigned char* const end = start + reserved + kHugePage;
  if (block + reserved != end) ::munmap(block + reserved, static_cast<std::size_t>(end - (block + reserved)));
#ifdef MADV_HUGEPAGE
  // Declined advice changes nothing but speed.
  ::madvise(block, reserved, MADV_HUGEPAGE);
#endif
  PoisonBeyond(block, size, reserved);
  return block;
}

void Unmap(void* block, std::size_t size) noexcept {
  if (block == nullptr) return;
  UnpoisonAll(block, Reserved(size));
  ::munmap(block, Reserved(size));
}

}  // namespace large_region
