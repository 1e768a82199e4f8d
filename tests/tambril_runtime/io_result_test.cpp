// Host error numbers to I/O results: the causes that callers know by number,
// and every other number passed on in its low 16 bits.
#include "io_result.h"

#include <gtest/gtest.h>

#include <cerrno>

namespace {

TEST(IoResult, HostErrorNumbers) {
  const struct {
    int host_error;
    std::uint16_t result;
  } cases[] = {
      {ENOENT, 2},   {ENOTDIR, 3},   {ENAMETOOLONG, 3}, {ELOOP, 3},    {EMFILE, 4},      {ENFILE, 4},
      {EACCES, 5},   {EPERM, 5},     {EISDIR, 5},       {EEXIST, 5},   {ENOTEMPTY, 5},   {ETXTBSY, 5},
      {EWOULDBLOCK, 5}, {EROFS, 150}, {EIO, 154},       {EBADF, EBADF}, {ENOSPC, ENOSPC}, {0x12345, 0x2345},
  };
  for (const auto& c : cases) EXPECT_EQ(ERRNO2INOUTRES(c.host_error), c.result) << "errno " << c.host_error;
}

}  // namespace
