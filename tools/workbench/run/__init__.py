"""Running a program, the one way every tool does: the engine (a run in a
folder or in a box of the sandbox, under one Limits value), the process
groups that runs start, the pool of parallel runs, and how the candidates'
runs are isolated, limited and measured: the bubblewrap sandbox, its
long-lived sandboxes and their process 1, control groups.
"""
