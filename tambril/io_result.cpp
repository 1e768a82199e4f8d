#include "io_result.h"

std::uint16_t INOUTRES = 0;

#ifdef _WIN32

#include <windows.h>

#include "windows_error_result.h"

// The host's error numbers are the system error codes of GetLastError; the
// table spells them as numbers, which must be the ones the system names.
static_assert(WINDOWS_ERROR_TO_INOUTRES(ERROR_WRITE_PROTECT) == 150);
static_assert(WINDOWS_ERROR_TO_INOUTRES(ERROR_GEN_FAILURE) == 162);
static_assert(WINDOWS_ERROR_TO_INOUTRES(ERROR_SHARING_VIOLATION) == 5);
static_assert(WINDOWS_ERROR_TO_INOUTRES(ERROR_DIR_NOT_EMPTY) == 5);
static_assert(WINDOWS_ERROR_TO_INOUTRES(ERROR_ALREADY_EXISTS) == 5);

std::uint16_t ERRNO2INOUTRES(int host_error) {
  return WINDOWS_ERROR_TO_INOUTRES(static_cast<std::uint32_t>(host_error));
}

#else

#include <cerrno>

[[gnu::nothrow]] std::uint16_t ERRNO2INOUTRES(int host_error) {
  switch (host_error) {
    case ENOENT:
      return 2;
    case ENOTDIR:
    case ENAMETOOLONG:
    case ELOOP:
      return 3;
    case EMFILE:
    case ENFILE:
      return 4;
    case EACCES:
    case EPERM:
    case EISDIR:
    case EEXIST:
    case ENOTEMPTY:
    case ETXTBSY:
    case EWOULDBLOCK:  // the file is locked by another holder
      return 5;
    case EROFS:
      return 150;  // write-protected medium
    case EIO:
      return 154;  // data error
    default:
      return static_cast<std::uint16_t>(host_error & 0xFFFF);
  }
}

#endif
