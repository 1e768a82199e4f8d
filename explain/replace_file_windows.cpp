/*
 * Replaces a file's content as a whole. The bytes go to a temporary file beside the target, which
 * is closed and then moved over it, so a failure before the move leaves the target as it was.
 * SameFile is a separate check that two paths name one existing file.
 */
#include <fcntl.h>
#include <io.h>
#include <sys/stat.h>
#include <windows.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <string>

#include "replace_file.h"

namespace explain {

bool WriteWholeFile(const std::string& path, std::string_view bytes, std::string* reason) {
  const std::string temporary = path + ".part-" + std::to_string(GetCurrentProcessId());
  // _O_EXCL fails on an existing file of this name instead of overwriting it, and _O_BINARY keeps
  // line feeds from becoming CR LF.
  const int fd = _open(temporary.c_str(), _O_WRONLY | _O_CREAT | _O_EXCL | _O_BINARY, _S_IREAD | _S_IWRITE);
  if (fd < 0) {
    *reason = std::strerror(errno);
    return false;
  }
  int failure = 0;
  for (std::size_t done = 0; failure == 0 && done < bytes.size();) {
    const std::size_t chunk = std::min<std::size_t>(bytes.size() - done, 1 << 20);
    const int n = _write(fd, bytes.data() + done, static_cast<unsigned>(chunk));
    // A write of 0 bytes counts as EIO, as the loop would otherwise never end.
    if (n <= 0) failure = n < 0 ? errno : EIO;
    if (n > 0) done += static_cast<std::size_t>(n);
  }
  // Closed after a failed write too, because Windows won't delete a file that is open this way.
  if (_close(fd) != 0 && failure == 0) failure = errno;
  if (failure != 0) {
    _unlink(temporary.c_str());
    *reason = std::strerror(failure);
    return false;
  }
  if (!MoveFileExA(temporary.c_str(), path.c_str(), MOVEFILE_REPLACE_EXISTING)) {
    // Read before _unlink, which can change the last error.
    const DWORD error = GetLastError();
    _unlink(temporary.c_str());
    *reason = error == ERROR_ACCESS_DENIED ? "Permission denied" : "cannot replace it (Windows error " + std::to_string(error) + ")";
    return false;
  }
  return true;
}

bool SameFile(const std::string& a, const std::string& b) {
  // The full names, compared without letter case as the file system does.
  char full_a[MAX_PATH], full_b[MAX_PATH];
  if (GetFullPathNameA(a.c_str(), MAX_PATH, full_a, nullptr) == 0 || GetFullPathNameA(b.c_str(), MAX_PATH, full_b, nullptr) == 0) {
    return false;
  }
  return lstrcmpiA(full_a, full_b) == 0 && GetFileAttributesA(full_a) != INVALID_FILE_ATTRIBUTES;
}

}  // namespace explain
