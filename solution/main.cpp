/*
 * Runs four stages in fixed order, passing no arguments and checking no results.
 */
#include "Solution.h"

int main() {
  Init();
  Inp();
  Solve();
  Out();
}
