"""stress: random inputs through both solvers until something fails, or a
candidate until it fails; the failing input shrunk (tools/stress is the
entry point):

  cli             options, the loop of inputs, what is kept and shown of a failure
  shrink          the smallest failing task that removals reach
  within_subtask  the sizes, generator words and validator check of one subtask
The page beside a shrunk input is report/failure_page.
"""
