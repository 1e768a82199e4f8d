"""check-tests: checks a prepared test set with both solvers (tools/check-tests
is the entry point). One module per concern, so that each can be read and
changed alone; the pieces other tools share are at the package's base:

  cli          options, usage errors, the order of the whole run
  inputs       finding the inputs and their expected-answer files
  task_header  the vertex count, marks and edge count as solution reads them
  checking     one input through both solvers and the explainer; all inputs
  scratch      the work directories and the input's copy in them
  verdicts     what each solver's run means; expected answer; agreement
  features     the fixed feature list, each row's features, the coverage
  table        the text table and its summary line
  coverage_text  the coverage summary and the gaps after the table
  judging      the candidates of --submissions and --candidate on every valid
               input, and their folders' expectations
  limit_options  the options of --suggest-limits: runs, factors, rounding, margins
  limit_runs   the runs of --suggest-limits: accepted ones repeated, the others
               under the proposed limits times their margins
  suggest_limits  the arithmetic: proposed limits, margins, sensitive candidates
  limits_text  the proposed limits in the text report
  limits_json  the proposed limits in the JSON and the summary
  limits_page  the proposed limits on the page, with a chart of the runs
  candidate_text  the verdict matrix and the candidates after the table
  json_report  the document that --json writes and --html renders
  html_report  the page of --html
  drawings     the explainer's drawings of the small inputs, for the page's cards
  candidate_page  the verdict matrix on the page
  step_chart   the chart of counts by step on the page
"""
