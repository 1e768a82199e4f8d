"""The setters' workbench: the Python of every setter tool, in rooms that
import only downwards (doc/developing.md has the map; tests/tools/
layout_test.py holds the imports to it):

  check_tests/ stress/ make_set/ package/
               one room a command, named after it: its command line and the
               order of its run; no command's room imports another's
  report/      the text table and summaries, the JSON document and its
               schema, the HTML pages, the explainer's drawings
  judge/       candidates prepared, run and judged; their expectations; the
               limits that --suggest-limits proposes
  testset/     a set's inputs: found, run through both solvers, their
               verdicts, features and coverage; the made set's folder; a task
               as marks and edges; the explainer's document; the validator's
               runs; subtasks, their members and their coverage
  run/         the one engine every program runs through, in a folder or a
               box of the sandbox; isolation, control groups, the sandbox and
               its process 1; the pool of parallel runs

The base, which every room may use:
  command_line every tool's command line, and the options several take, defined once
  solvers      solution or tambril run on a task's bytes, read into one typed result
  verdict      the verdicts, expectations and statuses the reports print, as enumerations
  limits       a run's limits: CPU time, memory, and the bounds that guard the machine
  programs     where the programs are: a build directory, or the installed ones
  outdir       an output folder refused, or made aside and put in place whole
  names        file names as they can be printed and stored; counts as the reports say them
  errors       the ways a run stops early
  signals      the end of a run on SIGINT, SIGTERM or SIGHUP: all it started ended (the
               one kill of a process group), its scratch removed
  progress     how far a long run has come, on standard error
"""
