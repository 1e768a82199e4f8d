// The validating solver: four steps that main runs once, in this order.
//
//   Init   opens the task input file and creates (or empties) the task output
//          file, and clears the tables.
//   Inp    reads the whole input, checks every value against the task's
//          limits (a failed check ends the process, see assertion_report.h)
//          and gathers the graph's components and their colour classes as
//          the edges arrive.
//   Solve  numbers the components, colours each with two colours and
//          computes the answer from the colour classes, without simulating
//          the steps.
//   Out    writes the answer and a CR LF line end into the task output file
//          and ends the process: status 0, or status 1 with
//          "cannot write tambril.sol: REASON" on standard error when the file
//          could not be created or written.
//
// Both task files are found as on a case-insensitive file system:
// "tambril.dat" is read and "tambril.sol" written in the current directory.
// Nothing is ever written to standard output.
#pragma once

void Init();
void Inp();
void Solve();
[[noreturn]] void Out();

#ifdef FUZZ_IN_PROCESS
// Only in a build that runs the solver in-process (see Solution.cpp).
void ResetForNextRun();
#endif
