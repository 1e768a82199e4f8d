// Under AddressSanitizer, the bytes that a mapping holds beyond its block are
// marked unaddressable, so that a write past a block's end is reported as it
// is for memory from the heap; other builds compile nothing here.
#pragma once

#include <cstddef>

#if defined(__SANITIZE_ADDRESS__)
#define LARGE_REGION_ADDRESS_SANITIZER 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define LARGE_REGION_ADDRESS_SANITIZER 1
#endif
#endif

#ifdef LARGE_REGION_ADDRESS_SANITIZER
#include <sanitizer/asan_interface.h>
#endif

namespace large_region {

inline void PoisonBeyond([[maybe_unused]] void* block, [[maybe_unused]] std::size_t size,
                         [[maybe_unused]] std::size_t mapped) {
#ifdef LARGE_REGION_ADDRESS_SANITIZER
  __asan_poison_memory_region(static_cast<unsigned char*>(block) + size, mapped - size);
#endif
}

// Before the pages go back: the sanitizer's marks must not outlive them.
inline void UnpoisonAll([[maybe_unused]] void* block, [[maybe_unused]] std::size_t mapped) {
#ifdef LARGE_REGION_ADDRESS_SANITIZER
  __asan_unpoison_memory_region(block, mapped);
#endif
}

}  // namespace large_region
