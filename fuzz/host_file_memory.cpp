// Hands out at most what is asked per read, like a disk file, so the layer's
// refill rules are exercised unchanged. Writes are taken whole.
#include "host_file_memory.h"

#include <algorithm>
#include <cstring>

#include "host_file.h"
#include "run_end.h"

namespace {
// Borrowed from the caller of set_file, not copied: the bytes must stay valid as long as anything
// reads them.
const unsigned char* file_data = nullptr;
std::size_t file_size = 0;
std::size_t file_pos = 0;
bool written_exists = false;
std::string written;
std::string stdout_text;
std::string stderr_text;
constexpr host::Handle kStandardOutput = 1;
constexpr host::Handle kStandardError = 2;
constexpr host::Handle kReadFile = 3;
constexpr host::Handle kWrittenFile = 4;
}  // namespace

namespace memory_host {
void set_file(const unsigned char* data, std::size_t size) {
  file_data = data;
  file_size = size;
  file_pos = 0;
  written_exists = false;
  written.clear();
  stdout_text.clear();
  stderr_text.clear();
}
// This is the read position itself, so opening for reading again sets it back to 0.
std::size_t handed_out() { return file_pos; }
bool written_file_exists() { return written_exists; }
const std::string& written_file() { return written; }
const std::string& standard_output() { return stdout_text; }
const std::string& standard_error() { return stderr_text; }
}  // namespace memory_host

namespace host {

// The path is ignored. Each open rewinds the single position, which two readers open at once would
// share.
[[gnu::nothrow]] int open_for_reading(const char*, Handle* handle) {
  file_pos = 0;
  *handle = kReadFile;
  return 0;
}

// Here too any path will do, and a second open discards what was written through the first.
[[gnu::nothrow]] int open_for_writing(const char*, Handle* handle) {
  written_exists = true;
  written.clear();
  *handle = kWrittenFile;
  return 0;
}

// With 10 bytes held, position 8 and a size of 4, this hands out 2. At the end it succeeds with a
// count of 0. A negative size would turn into a huge one in the cast.
[[gnu::nothrow]] int read(Handle, char* buffer, int size, int* count) {
  const std::size_t n = std::min(file_size - file_pos, static_cast<std::size_t>(size));
  // The guard keeps memcpy from being given a null file_data when the file is empty.
  if (n > 0) std::memcpy(buffer, file_data + file_pos, n);
  file_pos += n;
  *count = static_cast<int>(n);
  return 0;
}

[[gnu::nothrow]] int write(Handle handle, const char* buffer, int size, int* count) {
  std::string* into = handle == kWrittenFile      ? &written
                      : handle == kStandardOutput ? &stdout_text
                      : handle == kStandardError  ? &stderr_text
                                                  : nullptr;
  // Bytes for any other handle are dropped, yet still reported as written.
  if (into != nullptr) into->append(buffer, static_cast<std::size_t>(size));
  *count = size;
  return 0;
}

// Contents and position survive a close, so the written file can be examined afterwards.
[[gnu::nothrow]] void close(Handle) {}
[[gnu::nothrow]] Handle standard_output() { return kStandardOutput; }
[[gnu::nothrow]] Handle standard_error() { return kStandardError; }
[[gnu::nothrow]] bool is_console(Handle) { return false; }
[[noreturn, gnu::nothrow]] void exit_process(int status) { run_end::finish({false, status}); }

}  // namespace host
