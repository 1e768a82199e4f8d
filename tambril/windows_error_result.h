// Windows system error code (GetLastError) to I/O result.
//
// The codes of the host's first table keep their numbers (2 file not found,
// 3 path not found, 4 too many open files, 5 access denied, ...); the device
// errors 19 to 31 (write-protected medium to general failure) move up by 131
// to 150-162; a sharing violation (32), a directory that is not empty (145)
// and a file that already exists (183) are access denied, 5; any other code
// is passed on in its low 16 bits. Free of <windows.h>, so it builds and can
// be checked on any host.
#pragma once

#include <cstdint>

constexpr std::uint16_t WINDOWS_ERROR_TO_INOUTRES(std::uint32_t code) {
  constexpr std::uint32_t kWriteProtect = 19;     // ERROR_WRITE_PROTECT
  constexpr std::uint32_t kGenFailure = 31;       // ERROR_GEN_FAILURE
  constexpr std::uint32_t kDeviceErrorShift = 131;
  constexpr std::uint32_t kSharingViolation = 32; // ERROR_SHARING_VIOLATION
  constexpr std::uint32_t kDirNotEmpty = 145;     // ERROR_DIR_NOT_EMPTY
  constexpr std::uint32_t kAlreadyExists = 183;   // ERROR_ALREADY_EXISTS
  constexpr std::uint16_t kAccessDenied = 5;

  if (code >= kWriteProtect && code <= kGenFailure) return static_cast<std::uint16_t>(code + kDeviceErrorShift);
  if (code == kSharingViolation || code == kDirNotEmpty || code == kAlreadyExists) return kAccessDenied;
  return static_cast<std::uint16_t>(code & 0xFFFF);
}
