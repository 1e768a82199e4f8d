#include "large_block.h"

#include <new>

#if __has_include(<sys/mman.h>)
#include <sys/mman.h>
#endif

namespace gen {

namespace {

// A huge page holds 2 MiB. Below a sixteenth of that, the faults it saves
// cost less than the kernel's clearing of a whole huge page.
constexpr std::size_t kHugePage = std::size_t{2} << 20;
constexpr std::size_t kWorthAHugePage = kHugePage / 16;

}  // namespace

void LargeBlock::Release::operator()(char* bytes) const { ::operator delete[](bytes, std::align_val_t{alignment}); }

LargeBlock::LargeBlock(std::size_t bytes) : bytes_(nullptr, Release{alignof(std::max_align_t)}), size_(bytes) {
  std::size_t alignment = alignof(std::max_align_t);
  std::size_t reserved = bytes;
  if (bytes >= kWorthAHugePage) {
    // The kernel backs an aligned, advised range whole huge pages at a time.
    alignment = kHugePage;
    reserved = (bytes + kHugePage - 1) / kHugePage * kHugePage;
  }
  bytes_ = std::unique_ptr<char[], Release>(static_cast<char*>(::operator new[](reserved, std::align_val_t{alignment})),
                                            Release{alignment});
#ifdef MADV_HUGEPAGE
  // Declined advice changes nothing but speed, so its result is not examined.
  if (alignment == kHugePage) madvise(bytes_.get(), reserved, MADV_HUGEPAGE);
#endif
}

}  // namespace gen
