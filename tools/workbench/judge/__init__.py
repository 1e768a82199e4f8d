"""Candidate solutions and their verdicts, for check-tests and stress:

  candidates       a candidate: prepared once (a C++ source compiled), run on
                   one input, its run judged
  expected_results the verdicts a candidate's source says it may get
  judging          the candidates of --submissions and --candidate on every
                   valid input, and whether each meets its expectation
  limit_runs       the runs of --suggest-limits: accepted ones repeated, the
                   others under the proposed limits times their margins
  suggest_limits   the arithmetic: proposed limits, margins, sensitive candidates
"""
