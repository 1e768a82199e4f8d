// Host files for the text-file layer, on POSIX.
//
// The only place that talks to the operating system about files. Every call
// reports failure as the host's error number (errno), 0 on success; turning
// that number into an I/O result is the text-file layer's job. Every call is
// retried when a signal interrupts it (EINTR).
//
// Names: a name without "/" is resolved in the current directory as on a
// case-insensitive file system (an entry spelled exactly so wins, else the
// first entry in byte order that matches ignoring ASCII case). A name that
// holds "/" is a path and is used as given.
//
// A write to a pipe without a reader fails (EPIPE) instead of raising a
// signal: this module ignores SIGPIPE from process start on.
//
// Opened files are held exclusively (flock): a file another holder has locked
// fails with EWOULDBLOCK and is left as it was.
//
// Reading may fetch more of a file from the host than asked for and hand it
// out in later calls; callers see the same bytes, the same end of file and the
// same errors, only with fewer system calls. Nothing here allocates: the
// read-ahead blocks are a small static table.
#pragma once

namespace host {

using Handle = int;
constexpr Handle kNoHandle = -1;

// Opens the existing file `name` for reading. A directory is refused (EISDIR).
[[gnu::nothrow]] int open_for_reading(const char* name, Handle* handle);

// Creates `name`, or empties it when it exists, for writing. A directory or an
// existing file without any write permission bit is refused (EISDIR/EACCES),
// and so is a file that another holder has locked (EWOULDBLOCK), all before
// anything is truncated, so a refused file keeps its content. A new file gets
// mode 0666 less the umask.
[[gnu::nothrow]] int open_for_writing(const char* name, Handle* handle);

// Reads up to `size` bytes; `*count` is 0 at the end of the file (and after a
// failure). Every call at the end of the file asks the host again.
[[gnu::nothrow]] int read(Handle handle, char* buffer, int size, int* count);

// Writes `size` bytes; `*count` tells how many the host took. A partial write
// is continued until the host takes nothing more or fails.
[[gnu::nothrow]] int write(Handle handle, const char* buffer, int size, int* count);

// Closes; a failure of the close itself is not reported.
[[gnu::nothrow]] void close(Handle handle);

// The process's standard channels, and whether one is a console.
[[gnu::nothrow]] Handle standard_output();
[[gnu::nothrow]] Handle standard_error();
[[gnu::nothrow]] bool is_console(Handle handle);

// Ends the process at once with `status`: no handlers, nothing flushed.
[[noreturn, gnu::nothrow]] void exit_process(int status);

}  // namespace host
