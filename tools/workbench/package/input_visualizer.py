"""input_visualizer/ of the newer version: a program that makes a case's
picture, the same one the package holds beside the case, from any input. The
format calls it as `run INPUT [ANSWER [ARGUMENTS...]]` in a working folder;
it writes testcase.svg there, as BAPCtools collects it. The work is
tambril-explain's, which it needs on PATH with Graphviz: its README says so."""

RUN = """\
#!/bin/sh
# The judges' picture of one case: testcase.svg in the working folder, the
# graph of INPUT with its marks as read, drawn by tambril-explain (see README).
# Only INPUT is read; the answer and any arguments are not needed.
if [ "$#" -lt 1 ]; then
  echo "input_visualizer: usage: run INPUT [ANSWER [ARGUMENTS...]]" >&2
  exit 2
fi
if ! command -v tambril-explain >/dev/null 2>&1; then
  echo "input_visualizer: tambril-explain is not on PATH (see README)" >&2
  exit 2
fi
exec tambril-explain --picture testcase.svg -- "$1" >/dev/null
"""

README = """\
The input visualizer: the judges' picture of a case, the same picture as
data/sample/NAME.svg and data/secret/NAME.svg beside NAME.in.

  input_visualizer/run INPUT [ANSWER [ARGUMENTS...]]

writes testcase.svg into the working folder: the graph of INPUT, each vertex
a circle with its number, filled when the input marks it, each edge a line.
The answer and any arguments are not read. An input of more than 40
vertices, or one outside the task's limits, gets no picture: the run says why
on standard error and ends with status 1 (2 when it cannot run at all).

It needs two programs on PATH:
- tambril-explain, of tambril-solvers (its Debian package installs it in
  /usr/bin; a build of the project has it in explain/);
- Graphviz, whose neato lays the graph out (Debian: apt-get install graphviz).
"""

RUN_PATH = "input_visualizer/run"


def visualizer_files():
    """{path within the package: bytes}; RUN_PATH is to be executable."""
    return {RUN_PATH: RUN.encode("ascii"), "input_visualizer/README": README.encode("ascii")}
