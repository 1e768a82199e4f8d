// Host files on POSIX: open/read/write/close with the exclusive open imitated
// by flock, and names resolved as on a case-insensitive file system.
#include "host_file.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "case_insensitive_name.h"

namespace host {
namespace {

// Reading a file 256 bytes per system call costs more than the whole rest of
// a run, so each file opened for reading gets a block that is filled from the
// host in one call and handed out piece by piece. A file opened while every
// block is taken is simply read directly.
constexpr int kReadAheadBlocks = 4;
constexpr int kReadAheadSize = 64 * 1024;

struct ReadAhead {
  bool in_use;
  Handle handle;
  int pos;  // next byte to hand out
  int end;  // end of the bytes fetched
  char data[kReadAheadSize];
};

ReadAhead read_ahead[kReadAheadBlocks];

ReadAhead* read_ahead_of(Handle handle) {
  for (ReadAhead& block : read_ahead) {
    if (block.in_use && block.handle == handle) return &block;
  }
  return nullptr;
}

void attach_read_ahead(Handle handle) {
  for (ReadAhead& block : read_ahead) {
    if (!block.in_use) {
      block.in_use = true;
      block.handle = handle;
      block.pos = 0;
      block.end = 0;
      return;
    }
  }
}

void release_read_ahead(Handle handle) {
  if (ReadAhead* block = read_ahead_of(handle)) block->in_use = false;
}

// A write to a pipe whose reader has gone fails with EPIPE like any other
// failed write, so the caller sees a short write; by default the process
// would instead be ended by a signal, losing its exit status.
struct BrokenPipeFailsTheWrite {
  BrokenPipeFailsTheWrite() { ::signal(SIGPIPE, SIG_IGN); }
} const broken_pipe_fails_the_write;

// A name with a directory part is a path and is taken as it stands; only a
// plain name is looked up without regard to letter case.
const char* resolve(const char* name, char* out) {
  if (std::strchr(name, '/') != nullptr) return name;
  return platform::resolve_case_insensitive(name, out);
}

int open_retrying(const char* path, int flags, mode_t mode, Handle* handle) {
  int fd;
  do {
    fd = ::open(path, flags, mode);
  } while (fd < 0 && errno == EINTR);
  if (fd < 0) return errno;
  *handle = fd;
  return 0;
}

int lock_exclusively(Handle handle) {
  while (::flock(handle, LOCK_EX | LOCK_NB) != 0) {
    if (errno != EINTR) return errno;
  }
  return 0;
}

int read_directly(Handle handle, char* buffer, int size, int* count) {
  ssize_t got;
  do {
    got = ::read(handle, buffer, static_cast<size_t>(size));
  } while (got < 0 && errno == EINTR);
  if (got < 0) return errno;
  *count = static_cast<int>(got);
  return 0;
}

// Closes a descriptor that the caller no longer wants, keeping the error
// number that made it give up.
int give_up(Handle handle, int error) {
  ::close(handle);
  return error;
}

}  // namespace

[[gnu::nothrow]] int open_for_reading(const char* name, Handle* handle) {
  *handle = kNoHandle;
  char resolved[platform::kMaxResolvedName + 1];
  Handle fd = kNoHandle;
  if (int error = open_retrying(resolve(name, resolved), O_RDONLY | O_CLOEXEC, 0, &fd)) return error;

  struct stat info;
  if (::fstat(fd, &info) != 0) return give_up(fd, errno);
  if (S_ISDIR(info.st_mode)) return give_up(fd, EISDIR);
  if (int error = lock_exclusively(fd)) return give_up(fd, error);

  attach_read_ahead(fd);
  *handle = fd;
  return 0;
}

[[gnu::nothrow]] int open_for_writing(const char* name, Handle* handle) {
  *handle = kNoHandle;
  char resolved[platform::kMaxResolvedName + 1];
  const char* path = resolve(name, resolved);

  // Open without truncating: every refusal below must leave the content as it was.
  Handle fd = kNoHandle;
  bool created = false;
  int error = open_retrying(path, O_WRONLY | O_CLOEXEC, 0, &fd);
  if (error == ENOENT) {
    error = open_retrying(path, O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666, &fd);
    created = (error == 0);
  }
  if (error != 0) return error;

  struct stat info;
  if (::fstat(fd, &info) != 0) return give_up(fd, errno);
  // The read-only attribute: no write bit at all refuses even a user who may
  // write anything. A file just created keeps whatever the umask made of it.
  if (!created && (info.st_mode & 0222) == 0) return give_up(fd, EACCES);
  if (int lock_error = lock_exclusively(fd)) return give_up(fd, lock_error);

  // Only a regular file has a length to cut; a device such as /dev/null is
  // written as it is.
  if (S_ISREG(info.st_mode) && !created) {
    while (::ftruncate(fd, 0) != 0) {
      if (errno != EINTR) return give_up(fd, errno);
    }
  }
  *handle = fd;
  return 0;
}

[[gnu::nothrow]] int read(Handle handle, char* buffer, int size, int* count) {
  *count = 0;
  if (size <= 0) return 0;
  ReadAhead* block = read_ahead_of(handle);
  if (block == nullptr) return read_directly(handle, buffer, size, count);

  if (block->pos == block->end) {
    int fetched = 0;
    const int error = read_directly(handle, block->data, kReadAheadSize, &fetched);
    block->pos = 0;
    block->end = fetched;
    if (error != 0) return error;
  }
  const int n = (block->end - block->pos < size) ? block->end - block->pos : size;
  std::memcpy(buffer, block->data + block->pos, static_cast<size_t>(n));
  block->pos += n;
  *count = n;
  return 0;
}

[[gnu::nothrow]] int write(Handle handle, const char* buffer, int size, int* count) {
  int taken = 0;
  while (taken < size) {
    const ssize_t n = ::write(handle, buffer + taken, static_cast<size_t>(size - taken));
    if (n < 0) {
      if (errno == EINTR) continue;
      *count = taken;
      return errno;
    }
    if (n == 0) break;
    taken += static_cast<int>(n);
  }
  *count = taken;
  return 0;
}

[[gnu::nothrow]] void close(Handle handle) {
  if (handle < 0) return;
  release_read_ahead(handle);
  // Not retried on EINTR: on Linux the descriptor is released whatever close
  // reports, and a second close could hit a descriptor opened meanwhile.
  ::close(handle);
}

[[gnu::nothrow]] Handle standard_output() { return STDOUT_FILENO; }
[[gnu::nothrow]] Handle standard_error() { return STDERR_FILENO; }

[[gnu::nothrow]] bool is_console(Handle handle) { return ::isatty(handle) == 1; }

[[gnu::nothrow]] void exit_process(int status) { ::_exit(status); }

}  // namespace host
