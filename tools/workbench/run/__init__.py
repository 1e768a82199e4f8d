"""Running a program, the one way every tool does:

  engine       a run in a folder or in a box of the sandbox, under one Limits
               value: its output read, stopped at a limit, measured, ended whole
  process      the process groups that runs start, ended at once on a signal
  pool         tasks --jobs at a time, with one progress count
  isolation    how the candidates' runs are isolated, limited and measured,
               decided once a tool run
  sandbox      the bubblewrap sandbox: its options, and whether it can start here
  sandboxed    the long-lived sandboxes runs go to, one a judging thread
  sandbox_init the first process inside a sandbox, which starts the runs and
               clears up after each (run by the system's Python, alone)
  cgroup       a control group a run: its limits, what it measured, its end
"""
