"""check-tests: checks a prepared test set with both solvers (tools/check-tests
is the entry point); tools/stress runs on the same package. One module per
concern, so that each can be read and changed alone:

  cli          options, usage errors, the order of the whole run
  inputs       finding the inputs and their expected-answer files
  task_header  the vertex count, marks and edge count as solution reads them
  runner       starting a program, its time and peak memory, stopping it
  checking     one input through both solvers and the explainer; all inputs
  scratch      the work directories and the input's copy in them
  verdicts     what each solver's run means; expected answer; agreement
  explain      the explainer's document of an input
  features     the fixed feature list, each row's features, the coverage
  table        the text table and its summary line
  coverage_text  the coverage summary and the gaps after the table
  candidates   a candidate solution: prepared once, run on one input, judged
  judging      the candidates of --submissions and --candidate on every valid
               input, and their folders' expectations
  candidate_text  the verdict matrix and the candidates after the table
  json_report  the document that --json writes and --html renders
  html_report  the page of --html
  candidate_page  the verdict matrix on the page
  names        file names as they can be printed and stored
  errors       the two ways a run stops early
  programs     where the programs are: a build directory, or the installed ones
  stress       tools/stress: random inputs until something fails; --candidate
  task_graph   a task as marks and edges, its removals and its file layout
  shrink       the smallest failing task that removals reach
"""
