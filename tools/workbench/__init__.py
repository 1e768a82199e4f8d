"""The setters' workbench: the Python of every setter tool, in rooms that
import only downwards (doc/developing.md has the map; tests/tools/
layout_test.py holds the imports to it): one room a command (check_tests/,
stress/, make_set/, package/; none imports another's) over the shared
report/, judge/, testset/ and run/, each of which says what it holds.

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
