// The input rules of the solver, one row per rule: the source line that the
// report names and the expression text it carries.
//
// A failed rule is reported from this table alone (see assertion_report.h), so
// the text and the line stay the same whatever the build flags; the tests walk
// the same rows.
#pragma once

namespace solution {

struct AssertionRow {
  int line;
  const char* expression;
};

// Rows in the order in which Inp checks them.
enum Assertion {
  kVertexCount,     // n is 1..2000
  kMarkPresent,     // a mark could be read
  kMarkValue,       // a mark is 0 or 1
  kEdgeCount,       // m is 0..200000
  kEdgePresent,     // an edge could be read as two numbers
  kFirstEnd,        // x is 1..n
  kSecondEnd,       // y is 1..n
  kNoLoop,          // x differs from y
  kNoRepeat,        // the pair was not read before, in either order
  kNothingAfter,    // only white space follows the last edge
  kAssertionCount
};

inline constexpr AssertionRow kAssertionTable[kAssertionCount] = {
    {60, "(n>=1)&&(n<=2000)"},
    {62, "scanf(\"%d\",b+i)==1"},
    {63, "(b[i]==0)||(b[i]==1)"},
    {66, "(m>=0)&&(m<=200000)"},
    {70, "scanf(\"%d %d\",&x,&y)==2"},
    {71, "(x>=1)&&(x<=n)"},
    {72, "(y>=1)&&(y<=n)"},
    {73, "x!=y"},
    {74, "(!used[x][y]) && (!used[y][x])"},
    {88, "scanf(\"%d\",&x)==EOF"},
};

// The source name that every report carries.
inline constexpr char kSourceName[] = "A:\\Solution";

}  // namespace solution
