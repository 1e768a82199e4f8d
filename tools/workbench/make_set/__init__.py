"""make-set: makes a test set from a plan (tools/make-set is the entry point;
installed, the command tambril-make-set).
One module per concern:

  plan      reading a plan: its lines, names, generator calls and subtasks, refusals
  programs  finding tambril-gen and solution (and the validator), built or installed
  making    one test: the generator's input, solution's verdict and answer, its figures
  input_files     a plan's hand-made inputs (file=): looked at first, read as they are
  own_generators  a plan's own generators (run=): prepared and run as candidates are, in
                  the sandbox under limits, twice, the two outputs the same bytes
  cli       options, usage errors, the order of the whole run, the subtasks' members
The set's folder, which check-tests and package read too, is testset/folder;
the subtasks' model and record, testset/subtasks.
"""
