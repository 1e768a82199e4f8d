/*
 * Answers the solver's wrapped file calls from memory. Each __wrap_ function decides by path or
 * descriptor whether a call concerns a task file or a collected channel, and passes the rest to
 * its __real_ counterpart. start_run resets the shared state and must come before the program
 * runs; end_run stops the interception but leaves the collected texts readable until the next
 * start_run.
 */
#include "solution_memory_files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdarg>
#include <cstring>

extern "C" {
// The linker's --wrap option binds these names to the C library's own functions.
int __real_open(const char* path, int flags, ...);
ssize_t __real_read(int fd, void* buffer, size_t count);
ssize_t __real_write(int fd, const void* buffer, size_t count);
int __real_close(int fd);
int __real_fstatat(int dir, const char* path, struct stat* info, int flags);
}

namespace memory_files {
namespace {

// Descriptors that no real file gets.
constexpr int kInputFd = 0x40000001;
constexpr int kOutputFd = 0x40000002;

bool in_run = false;
// Borrowed from the caller of start_run, so the bytes must outlive the run.
const unsigned char* input_data = nullptr;
std::size_t input_size = 0;
std::size_t input_pos = 0;
bool input_open = false;
bool output_open = false;
bool truncated = false;
std::string output_text;
std::string stdout_text;
std::string stderr_text;

// One of the two task files, named as the solver spells them in the current
// directory.
int task_file(const char* path) {
  // The match is exact: "./tambril.dat" or "TAMBRIL.DAT" gives -1 and goes to the C library.
  if (std::strcmp(path, "tambril.dat") == 0) return kInputFd;
  if (std::strcmp(path, "tambril.sol") == 0) return kOutputFd;
  return -1;
}

}  // namespace

void start_run(const unsigned char* input, std::size_t size) {
  input_data = input;
  input_size = size;
  input_pos = 0;
  input_open = false;
  output_open = false;
  truncated = false;
  output_text.clear();
  stdout_text.clear();
  stderr_text.clear();
  in_run = true;
}

void end_run() {
  input_open = false;
  output_open = false;
  in_run = false;
}

const std::string& output() { return output_text; }
const std::string& standard_output() { return stdout_text; }
const std::string& standard_error() { return stderr_text; }
bool output_truncated() { return truncated; }

}  // namespace memory_files

using namespace memory_files;

extern "C" {

int __wrap_open(const char* path, int flags, ...) {
  mode_t mode = 0;
  // The third argument is read only with O_CREAT, since callers may leave it out otherwise and
  // va_arg would then be undefined.
  if ((flags & O_CREAT) != 0) {
    va_list rest;
    va_start(rest, flags);
    mode = static_cast<mode_t>(va_arg(rest, int));
    va_end(rest);
  }
  const int fd = in_run ? task_file(path) : -1;
  if (fd == kInputFd) {
    if ((flags & O_ACCMODE) != O_RDONLY) {
      errno = EACCES;
      return -1;
    }
    input_open = true;
    input_pos = 0;
    return fd;
  }
  if (fd == kOutputFd) {
    // Only plain reading is refused here: O_RDWR opens the output, though __wrap_read still
    // rejects its descriptor.
    if ((flags & O_ACCMODE) == O_RDONLY) {
      errno = EACCES;
      return -1;
    }
    // Without O_TRUNC the earlier text stays and writes go after it, as the output has no position
    // of its own.
    if ((flags & O_TRUNC) != 0) {
      output_text.clear();
      truncated = true;
    }
    output_open = true;
    return fd;
  }
  return __real_open(path, flags, mode);
}

ssize_t __wrap_read(int fd, void* buffer, size_t count) {
  if (fd == kInputFd || fd == kOutputFd) {
    if (fd != kInputFd || !input_open) {
      errno = EBADF;
      return -1;
    }
    // input_pos never passes input_size, so the subtraction cannot wrap. At the end n is 0, which
    // read's callers take as end of file.
    const std::size_t n = std::min(count, input_size - input_pos);
    if (n > 0) std::memcpy(buffer, input_data + input_pos, n);
    input_pos += n;
    return static_cast<ssize_t>(n);
  }
  return __real_read(fd, buffer, count);
}

ssize_t __wrap_write(int fd, const void* buffer, size_t count) {
  std::string* into = nullptr;
  if (fd == kOutputFd && output_open) into = &output_text;
  // Outside a run the pointer stays null for both channels, and their bytes go to the real
  // descriptors.
  if (in_run && fd == STDOUT_FILENO) into = &stdout_text;
  if (in_run && fd == STDERR_FILENO) into = &stderr_text;
  if (into != nullptr) {
    into->append(static_cast<const char*>(buffer), count);
    return static_cast<ssize_t>(count);
  }
  // The input, or an output that is not open, is refused here so that an invented descriptor does
  // not reach the real write.
  if (fd == kInputFd || fd == kOutputFd) {
    errno = EBADF;
    return -1;
  }
  return __real_write(fd, buffer, count);
}

int __wrap_close(int fd) {
  bool* open = fd == kInputFd ? &input_open : fd == kOutputFd ? &output_open : nullptr;
  if (open == nullptr) return __real_close(fd);
  // Closing the same file twice fails with EBADF, as it would for a real descriptor.
  if (!*open) {
    errno = EBADF;
    return -1;
  }
  *open = false;
  return 0;
}

int __wrap_fstatat(int dir, const char* path, struct stat* info, int flags) {
  if (in_run && dir == AT_FDCWD && task_file(path) >= 0) {
    // Zeroed first, so the fields not set below hold a defined value.
    std::memset(info, 0, sizeof *info);
    info->st_mode = S_IFREG | 0644;
    info->st_nlink = 1;
    // The output's size is what has been written so far, 0 at the start of a run.
    info->st_size = static_cast<off_t>(task_file(path) == kInputFd ? input_size : output_text.size());
    return 0;
  }
  return __real_fstatat(dir, path, info, flags);
}

}  // extern "C"
