// The bytes of a file on their way out: appended without a library call for
// each small piece, handed on as one block.
#pragma once

#include <cstddef>
#include <cstring>
#include <string_view>
#include <utility>

#include "large_block.h"

namespace gen {

class BlockBuffer {
 public:
  explicit BlockBuffer(std::size_t capacity) : data_(capacity) {}

  // A place for at most `count` more bytes; Commit says where they end.
  char* Room(std::size_t count) {
    if (used_ + count > data_.size()) Grow(count);
    return data_.data() + used_;
  }
  void Commit(const char* end) { used_ = static_cast<std::size_t>(end - data_.data()); }

  void Append(std::string_view text) {
    char* at = Room(text.size());
    for (const char c : text) *at++ = c;
    Commit(at);
  }
  void Append(char c) { Append(std::string_view(&c, 1)); }

  std::size_t size() const { return used_; }
  bool empty() const { return used_ == 0; }
  char back() const { return data_.data()[used_ - 1]; }
  void pop_back() { --used_; }
  void clear() { used_ = 0; }
  std::string_view view() const { return std::string_view(data_.data(), used_); }

 private:
  void Grow(std::size_t count) {
    LargeBlock larger(2 * data_.size() + count);
    std::memcpy(larger.data(), data_.data(), used_);
    data_ = std::move(larger);
  }
  LargeBlock data_;
  std::size_t used_ = 0;
};

}  // namespace gen
