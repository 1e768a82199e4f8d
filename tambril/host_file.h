// Host files for the text-file layer, on POSIX.
//
// The only place that talks to the operating system about files. Every call
// reports failure as the host's error number (errno), 0 on success; turning
// that number into an I/O result is the text-file layer's job. Names are
// resolved as on a case-insensitive file system. Opened files are held
// exclusively (flock): a file another process holds fails with EWOULDBLOCK.
#pragma once

namespace host {

using Handle = int;
constexpr Handle kNoHandle = -1;

// Opens the existing file `name` for reading. A directory is refused (EISDIR).
int open_for_reading(const char* name, Handle* handle);

// Creates `name`, or empties it when it exists, for writing. A directory or an
// existing file without any write permission bit is refused (EACCES/EISDIR)
// before anything is truncated, so a refused file keeps its content.
int open_for_writing(const char* name, Handle* handle);

// Reads up to `size` bytes; `*count` is 0 at the end of the file.
int read(Handle handle, char* buffer, int size, int* count);

// Writes `size` bytes; `*count` tells how many the host took.
int write(Handle handle, const char* buffer, int size, int* count);

// Closes; a failure of the close itself is not reported.
void close(Handle handle);

// The process's standard channels, and whether one is a console.
Handle standard_output();
Handle standard_error();
bool is_console(Handle handle);

// Ends the process at once with `status`.
[[noreturn]] void exit_process(int status);

}  // namespace host
