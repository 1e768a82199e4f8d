// The program's operator new: blocks of 64 KiB and more (the edge list and
// the adjacency lists of a large task, a few MiB together) come from one
// region that the host fills cheaply (large_region.h: on huge pages where the
// host offers them, so that the kernel fills it a 2 MiB page at a time rather
// than taking a fault for every 4 KiB). The program runs once and ends, so such
// blocks are never handed back; smaller ones, and any once the region is used
// up, come from malloc as usual.
#include <cstddef>
#include <cstdlib>
#include <new>

#include "large_region.h"

namespace {

constexpr std::size_t kLarge = std::size_t{64} << 10;
// Address space only: pages the program never touches cost nothing.
constexpr std::size_t kRegion = std::size_t{64} << 20;
constexpr std::size_t kAlignment = 64;

unsigned char* region = nullptr;  // kRegion bytes
std::size_t used = 0;
bool unavailable = false;

bool MapRegion() noexcept {
  region = static_cast<unsigned char*>(large_region::Map(kRegion));
  return region != nullptr;
}

void* FromRegion(std::size_t size) noexcept {
  if (size < kLarge || unavailable) return nullptr;
  if (region == nullptr && !MapRegion()) {
    unavailable = true;
    return nullptr;
  }
  const std::size_t rounded = (size + kAlignment - 1) & ~(kAlignment - 1);
  if (rounded < size || rounded > kRegion - used) return nullptr;
  void* const block = region + used;
  used += rounded;
  return block;
}

bool InRegion(void* block) noexcept {
  const unsigned char* const at = static_cast<unsigned char*>(block);
  return region != nullptr && at >= region && at < region + kRegion;
}

void* TryAllocate(std::size_t size) noexcept {
  if (void* const block = FromRegion(size)) return block;
  return std::malloc(size == 0 ? 1 : size);
}

void* Allocate(std::size_t size) {
  if (void* const block = TryAllocate(size)) return block;
  throw std::bad_alloc();
}

void Release(void* block) noexcept {
  if (!InRegion(block)) std::free(block);
}

}  // namespace

void* operator new(std::size_t size) { return Allocate(size); }
void* operator new[](std::size_t size) { return Allocate(size); }
// The nothrow forms too: the library hands a block from one form back through another.
void* operator new(std::size_t size, const std::nothrow_t&) noexcept { return TryAllocate(size); }
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept { return TryAllocate(size); }
void operator delete(void* block) noexcept { Release(block); }
void operator delete[](void* block) noexcept { Release(block); }
void operator delete(void* block, std::size_t) noexcept { Release(block); }
void operator delete[](void* block, std::size_t) noexcept { Release(block); }
void operator delete(void* block, const std::nothrow_t&) noexcept { Release(block); }
void operator delete[](void* block, const std::nothrow_t&) noexcept { Release(block); }
