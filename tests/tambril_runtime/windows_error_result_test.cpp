// Windows system error codes to I/O results: each edge of the table's ranges,
// and every other code passed on in its low 16 bits.
#include "windows_error_result.h"

#include <gtest/gtest.h>

namespace {

TEST(WindowsErrorResult, SystemErrorCodes) {
  const struct {
    std::uint32_t code;
    std::uint16_t result;
  } cases[] = {
      {0, 0},     {2, 2},     {3, 3},     {4, 4},     {5, 5},       {18, 18},     // unchanged
      {19, 150},  {21, 152},  {23, 154},  {31, 162},                              // device errors
      {32, 5},    {145, 5},   {183, 5},                                           // access denied
      {33, 33},   {109, 109}, {112, 112}, {144, 144}, {146, 146},   {182, 182},   {184, 184},
      {267, 267}, {1921, 1921}, {0x10013, 0x0013}, {0xFFFFFFFF, 0xFFFF},         // others as they are
  };
  for (const auto& c : cases) EXPECT_EQ(WINDOWS_ERROR_TO_INOUTRES(c.code), c.result) << "code " << c.code;
}

}  // namespace
