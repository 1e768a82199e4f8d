#include "input_file.h"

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

bool ReadInputFile(const std::string& path, InputBytes* bytes, std::string* reason) {
  std::error_code error;
  if (std::filesystem::is_directory(path, error)) {
    *reason = "is a directory";
    return false;
  }
  return Copy(path, &bytes->copy_, reason);
}

}  // namespace explain
