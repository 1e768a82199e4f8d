"""The setters' workbench: the Python of every setter tool. Each command has
a room of its own, named after it, and the pieces they share sit here at the
base, one module per concern:

  check_tests/  tools/check-tests: a prepared set through both solvers, its
                coverage, candidates judged (see its __init__.py)
  stress/       tools/stress: random inputs until something fails; shrinking
  make_set/     tools/make-set: a test set made from a plan
  package/      tools/package: contest problem packages made from a made set

Shared:
  command_line every tool's command line, and the options several take, defined once
  solvers      solution or tambril run on a task's bytes, read into one typed result
  programs     where the programs are: a build directory, or the installed ones
  run/         running a program (engine: in a folder or a box, limited, measured,
               stopped), the process groups it starts, the pool of parallel runs
  candidates   a candidate solution: prepared once, run on one input, judged
  limits       a run's limits: CPU time, memory, and the bounds that guard the machine
  isolation    how the runs are isolated, limited and measured, decided once a tool run
  sandbox      the bubblewrap sandbox: its options, and whether it can start here
  sandboxed    the long-lived sandboxes runs go to, one a judging thread
  sandbox_init the first process inside a sandbox, which starts the runs and clears up after each
  cgroup       a control group a run: its limits, what it measured, its end
  expected_results  the verdicts a candidate's source says it may get
  explain      the explainer's document of an input
  drawing      the explainer's drawing of an input, for a page
  task_graph   a task as marks and edges, its removals and its file layout
  outdir       an output folder refused, or made aside and put in place whole
  names        file names as they can be printed and stored
  errors       the ways a run stops early
  signals      the end of a run on SIGINT, SIGTERM or SIGHUP: all it started ended, its scratch removed
  progress     how far a long run has come, on standard error
"""
