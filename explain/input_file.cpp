#include "input_file.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <system_error>

namespace explain {
namespace {

// Far beyond any task file; a device that never ends stops here.
constexpr std::size_t kLargest = std::size_t{1} << 30;
constexpr char kTooLarge[] = "larger than 1 GiB, not a task file";

// Maps a regular file whose last page has room for the 0 after its bytes
// (the kernel fills a page past a file's end with zeros). False, with
// nothing mapped, for any other file: it is then copied.
bool Map(const std::string& path, const char** mapped, std::size_t* size) {
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return false;
  struct stat status;
  const long page = ::sysconf(_SC_PAGESIZE);
  bool done = false;
  if (::fstat(fd, &status) == 0 && S_ISREG(status.st_mode) && page > 0 && status.st_size > 0 &&
      static_cast<std::uintmax_t>(status.st_size) <= kLargest && status.st_size % page != 0) {
    const std::size_t length = static_cast<std::size_t>(status.st_size);
    void* const address = ::mmap(nullptr, length, PROT_READ, MAP_PRIVATE | MAP_POPULATE, fd, 0);
    if (address != MAP_FAILED) {
      *mapped = static_cast<const char*>(address);
      *size = length;
      done = true;
    }
  }
  ::close(fd);
  return done;
}

bool Copy(const std::string& path, std::string* bytes, std::string* reason) {
  std::FILE* file = std::fopen(path.c_str(), "rb");
  if (file == nullptr) {
    *reason = std::strerror(errno);
    return false;
  }
  std::error_code error;
  // The size is only a first guess: a pipe or a growing file is read to its end.
  const std::uintmax_t size = std::filesystem::file_size(path, error);
  if (!error && size > kLargest) {
    std::fclose(file);
    *reason = kTooLarge;
    return false;
  }
  bytes->assign(error ? std::size_t{1} << 16 : static_cast<std::size_t>(size) + 1, '\0');
  std::size_t filled = 0;
  for (;;) {
    filled += std::fread(bytes->data() + filled, 1, bytes->size() - filled, file);
    if (filled < bytes->size() || filled > kLargest) break;
    bytes->resize(bytes->size() * 2);
  }
  const bool failed = std::ferror(file) != 0;
  const int read_errno = errno;
  std::fclose(file);
  bytes->resize(filled);
  if (failed) {
    *reason = std::strerror(read_errno);
    return false;
  }
  if (filled > kLargest) {
    *reason = kTooLarge;
    return false;
  }
  return true;
}

}  // namespace

InputBytes::~InputBytes() {
  if (mapped_ != nullptr) ::munmap(const_cast<char*>(mapped_), size_);
}

bool ReadInputFile(const std::string& path, InputBytes* bytes, std::string* reason) {
  std::error_code error;
  if (std::filesystem::is_directory(path, error)) {
    *reason = "is a directory";
    return false;
  }
  if (Map(path, &bytes->mapped_, &bytes->size_)) return true;
  return Copy(path, &bytes->copy_, reason);
}

}  // namespace explain
