"""stress: random inputs through both solvers until something fails, or a
candidate until it fails; the failing input shrunk (tools/stress is the
entry point): the command and its loop (cli), shrink, and the drawing and
checking of inputs within one subtask (within_subtask). The page beside a
shrunk input is report/failure_page.
"""
