"""Candidate solutions and their verdicts, for check-tests and stress: a
candidate prepared once (a C++ source compiled) and judged on one input, the
verdicts its source says it may get, every candidate judged on a set, and
the runs and the arithmetic of --suggest-limits.
"""
