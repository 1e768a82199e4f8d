#include "large_block.h"

#include <new>

#include "large_region.h"

namespace gen {

namespace {

// A huge page holds 2 MiB. Below a sixteenth of that, the faults it saves
// cost less than the kernel's clearing of a whole huge page.
constexpr std::size_t kWorthAHugePage = (std::size_t{2} << 20) / 16;

}  // namespace

void LargeBlock::Release::operator()(char* bytes) const {
  if (mapped != 0) {
    large_region::Unmap(bytes, mapped);
  } else {
    ::operator delete[](bytes);
  }
}

LargeBlock::LargeBlock(std::size_t bytes) : bytes_(nullptr, Release{0}), size_(bytes) {
  if (bytes >= kWorthAHugePage) {
    if (void* const mapped = large_region::Map(bytes)) {
      bytes_ = std::unique_ptr<char[], Release>(static_cast<char*>(mapped), Release{bytes});
      return;
    }
  }
  // A small block, or the system refused a mapping: the heap's, which throws
  // std::bad_alloc when it has none either.
  bytes_ = std::unique_ptr<char[], Release>(static_cast<char*>(::operator new[](bytes == 0 ? 1 : bytes)), Release{0});
}

}  // namespace gen
