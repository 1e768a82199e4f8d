#include "case_insensitive_name.h"

#include <cstring>

#ifndef _WIN32
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#endif

namespace platform {

#ifndef _WIN32
namespace {

char ascii_lower(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

bool equal_ignoring_case(const char* a, const char* b) {
  for (; *a != '\0' && *b != '\0'; ++a, ++b) {
    if (ascii_lower(*a) != ascii_lower(*b)) return false;
  }
  return *a == *b;
}

}  // namespace
#endif

const char* resolve_case_insensitive(const char* name, char* out) {
  const std::size_t length = std::strlen(name);
  if (length > kMaxResolvedName) {
    std::memcpy(out, name, kMaxResolvedName);
    out[kMaxResolvedName] = '\0';
    return out;
  }
  std::memcpy(out, name, length + 1);

#ifndef _WIN32
  struct stat exact;
  if (fstatat(AT_FDCWD, name, &exact, AT_SYMLINK_NOFOLLOW) == 0) return out;

  DIR* dir = opendir(".");
  if (dir == nullptr) return out;
  bool found = false;
  while (const dirent* entry = readdir(dir)) {
    if (!equal_ignoring_case(entry->d_name, name)) continue;
    // Byte order, not locale order: the smallest matching spelling wins.
    if (!found || std::strcmp(entry->d_name, out) < 0) {
      std::memcpy(out, entry->d_name, length + 1);
      found = true;
    }
  }
  closedir(dir);
#endif
  // On Windows the file system itself ignores letter case: the name as given.
  return out;
}

}  // namespace platform
