// Every file opened for reading holds the bytes given to set_file; writes are
// taken whole and dropped. Hands out at most what is asked per read, like a
// disk file, so the layer's refill rules are exercised unchanged.
#include "host_file_memory.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "host_file.h"

namespace {
const unsigned char* file_data = nullptr;
std::size_t file_size = 0;
std::size_t file_pos = 0;
constexpr host::Handle kMemoryFile = 3;
}  // namespace

namespace memory_host {
void set_file(const unsigned char* data, std::size_t size) {
  file_data = data;
  file_size = size;
  file_pos = 0;
}
std::size_t handed_out() { return file_pos; }
}  // namespace memory_host

namespace host {

[[gnu::nothrow]] int open_for_reading(const char*, Handle* handle) {
  file_pos = 0;
  *handle = kMemoryFile;
  return 0;
}

[[gnu::nothrow]] int open_for_writing(const char*, Handle* handle) {
  *handle = kMemoryFile + 1;
  return 0;
}

[[gnu::nothrow]] int read(Handle, char* buffer, int size, int* count) {
  const std::size_t n = std::min(file_size - file_pos, static_cast<std::size_t>(size));
  if (n > 0) std::memcpy(buffer, file_data + file_pos, n);
  file_pos += n;
  *count = static_cast<int>(n);
  return 0;
}

[[gnu::nothrow]] int write(Handle, const char*, int size, int* count) {
  *count = size;
  return 0;
}

[[gnu::nothrow]] void close(Handle) {}
[[gnu::nothrow]] Handle standard_output() { return 1; }
[[gnu::nothrow]] Handle standard_error() { return 2; }
[[gnu::nothrow]] bool is_console(Handle) { return false; }
[[noreturn, gnu::nothrow]] void exit_process(int) { std::abort(); }

}  // namespace host
