// Host files on Windows: CreateFileA/ReadFile/WriteFile/CloseHandle.
//
// Every call reports failure as the system error code (GetLastError), 0 on
// success; the text-file layer turns that code into an I/O result. Files are
// opened with no sharing, so a file that another process holds open fails
// with ERROR_SHARING_VIOLATION and is left as it was. Names go to the host
// unchanged: its file system ignores letter case by itself.
//
// Writing opens with CREATE_ALWAYS: the host creates or truncates the file and
// refuses a read-only file or a directory (ERROR_ACCESS_DENIED) without
// touching it. Each read is one ReadFile; nothing is allocated or buffered
// here.
//
// Handles travel as host::Handle (int): Windows keeps kernel handles within
// 32 significant bits, so that 32- and 64-bit processes can pass them to each
// other, and INVALID_HANDLE_VALUE sign-extends from kNoHandle (-1).
#include "host_file.h"

#include <windows.h>

#include <cstdint>

namespace host {
namespace {

HANDLE native(Handle handle) { return reinterpret_cast<HANDLE>(static_cast<std::intptr_t>(handle)); }

Handle portable(HANDLE handle) { return static_cast<Handle>(reinterpret_cast<std::intptr_t>(handle)); }

int last_error() { return static_cast<int>(GetLastError()); }

int open_exclusively(const char* name, DWORD access, DWORD disposition, Handle* handle) {
  *handle = kNoHandle;
  const HANDLE opened = CreateFileA(name, access, 0, nullptr, disposition, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (opened == INVALID_HANDLE_VALUE) return last_error();
  *handle = portable(opened);
  return 0;
}

}  // namespace

[[gnu::nothrow]] int open_for_reading(const char* name, Handle* handle) {
  return open_exclusively(name, GENERIC_READ, OPEN_EXISTING, handle);
}

[[gnu::nothrow]] int open_for_writing(const char* name, Handle* handle) {
  return open_exclusively(name, GENERIC_WRITE, CREATE_ALWAYS, handle);
}

[[gnu::nothrow]] int read(Handle handle, char* buffer, int size, int* count) {
  *count = 0;
  if (size <= 0) return 0;
  DWORD got = 0;
  if (!ReadFile(native(handle), buffer, static_cast<DWORD>(size), &got, nullptr)) {
    const int error = last_error();
    // A pipe whose writer has gone reports it as an error; it is the end of
    // the input like any other.
    return error == ERROR_BROKEN_PIPE ? 0 : error;
  }
  *count = static_cast<int>(got);
  return 0;
}

[[gnu::nothrow]] int write(Handle handle, const char* buffer, int size, int* count) {
  int taken = 0;
  while (taken < size) {
    DWORD written = 0;
    if (!WriteFile(native(handle), buffer + taken, static_cast<DWORD>(size - taken), &written, nullptr)) {
      *count = taken + static_cast<int>(written);
      return last_error();
    }
    if (written == 0) break;
    taken += static_cast<int>(written);
  }
  *count = taken;
  return 0;
}

[[gnu::nothrow]] void close(Handle handle) {
  if (handle == kNoHandle) return;
  CloseHandle(native(handle));
}

[[gnu::nothrow]] Handle standard_output() { return portable(GetStdHandle(STD_OUTPUT_HANDLE)); }
[[gnu::nothrow]] Handle standard_error() { return portable(GetStdHandle(STD_ERROR_HANDLE)); }

[[gnu::nothrow]] bool is_console(Handle handle) { return GetFileType(native(handle)) == FILE_TYPE_CHAR; }

[[gnu::nothrow]] void exit_process(int status) { ExitProcess(static_cast<UINT>(status)); }

}  // namespace host
