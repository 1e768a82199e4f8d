"""check-tests: checks a prepared test set with both solvers, and what the
set covers; judges candidate solutions on it (tools/check-tests is the entry
point). The work is the shared rooms' (testset/, judge/, report/, run/);
this room holds the command:

  cli            options, usage errors, the order of the whole run
  limit_options  the options of --suggest-limits: runs, factors, rounding, margins
"""
