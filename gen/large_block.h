// Memory for the generator's two large buffers, the pair table and the
// file's bytes. A large block comes from large_region, on huge pages where
// the system offers them: each 4 KiB page touched for the first time is a
// fault that costs the largest file's writing more than the arithmetic of a
// thousand edges, and these buffers span hundreds of such pages.
#pragma once

#include <cstddef>
#include <memory>

namespace gen {

class LargeBlock {
 public:
  // `bytes` bytes (at least 1), aligned for any number; their values are
  // unspecified.
  explicit LargeBlock(std::size_t bytes);

  char* data() const { return bytes_.get(); }
  std::size_t size() const { return size_; }

 private:
  struct Release {
    std::size_t mapped;  // the size large_region mapped, or 0 for the heap's
    void operator()(char* bytes) const;
  };
  std::unique_ptr<char[], Release> bytes_;
  std::size_t size_;
};

}  // namespace gen
