"""Candidate solutions and their verdicts, for check-tests and stress: a
candidate prepared once (a C++ source compiled) and judged on one input, the
verdicts its source says it may get and the score it or a submissions.yaml
declares (read by a small YAML reader), every candidate judged on a set, the
points it earns per subtask, and the runs and the arithmetic of
--suggest-limits.
"""
