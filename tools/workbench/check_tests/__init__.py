"""check-tests: checks a prepared test set with both solvers, and what the
set covers; judges candidate solutions on it (tools/check-tests is the entry
point). The work is the shared rooms' (testset/, judge/, report/, run/);
this room holds the command (cli) and the options of --suggest-limits.
"""
