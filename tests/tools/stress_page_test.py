#!/usr/bin/env python3
"""Checks the page that stress writes beside a shrunk failing input: a
candidate that answers the initial count alone is shrunk to the 3-vertex
input of the guide, and stress-failure-1/shrunk.html must hold the verdict,
both answers, the input, the explainer's drawing of its 4 steps with vertex 1
marked after step 0, and the account, with nothing loaded from elsewhere;
standard error must say where the page is. Then the page maker alone: every
text escaped, and the reason in place of a drawing the explainer did not make.

  stress_page_test.py BUILD_DIR SOURCE_DIR
"""

import os
import re
import shutil
import subprocess
import sys
import tempfile

build, source = (os.path.abspath(path) for path in sys.argv[1:3])
sys.path.insert(0, os.path.join(source, "tools"))
from workbench.report import failure_page  # noqa: E402

INITIAL = "#!/bin/sh\nawk 'NR == 2 { for (i = 1; i <= NF; i++) s += $i; print s }' tambril.dat\n"
SHRUNK = "3\n0 1 0\n2\n2 3\n3 1\n"
# Marked after steps 0 to 3 of the shrunk input: 2, then 3, then 1 and 2, then 3.
MARKED = {0: {2}, 1: {3}, 2: {1, 2}, 3: {3}}

failures = []


def check(condition, message):
    if not condition:
        failures.append(message)


def marked_in(svg):
    steps = {}
    for step, body in re.findall(r'<g data-step="(\d+)"[^>]*>(.*?)</g>\n', svg):
        steps[int(step)] = {int(v) for v in re.findall(r'<circle data-vertex="(\d+)"[^>]* fill="#c0392b"', body)}
    return steps


def the_page_of_a_run():
    scratch = tempfile.mkdtemp(prefix="stress-page-")
    try:
        with open(os.path.join(scratch, "initial.sh"), "w") as file:
            file.write(INITIAL)
        os.chmod(os.path.join(scratch, "initial.sh"), 0o755)
        run = subprocess.run([sys.executable, os.path.join(source, "tools", "stress"), "--build", build,
                              "--candidate", "./initial.sh", "--seed", "1", "--n", "20", "--m", "30"],
                             cwd=scratch, capture_output=True, text=True, timeout=600,
                             env=dict(os.environ, TMPDIR=scratch))
        check(run.returncode == 1, f"stress exited {run.returncode}: {run.stderr[-2000:]}")
        check(run.stderr.endswith("stress: the shrunk input drawn step by step in stress-failure-1/shrunk.html\n"),
              f"standard error ends {run.stderr[-300:]!r}")
        try:
            with open(os.path.join(scratch, "stress-failure-1", "shrunk.html"), encoding="utf-8") as file:
                page = file.read()
        except OSError as error:
            check(False, f"no page: {error}")
            return
        for shown in ("<h1>./initial.sh fails on stress-failure-1/shrunk.dat</h1>",
                      'solution answers 2; ./initial.sh: <span class="wrong">WRONG ANSWER (expected 2, got 1)</span>',
                      f"<pre>{SHRUNK}</pre>", 'class="tambril-drawing" data-vertices="3" data-steps="4"',
                      "<pre>stress-failure-1/shrunk.dat\nsolution: answers 2\n"):
            check(shown in page, f"the page lacks {shown!r}")
        check(marked_in(page) == MARKED, f"marked by step: {marked_in(page)}")
        for outside in ("href", "src=", "<script", "url("):
            check(outside not in page, f"the page refers outside itself: {outside}")
    finally:
        shutil.rmtree(scratch, ignore_errors=True)


def the_page_maker_alone():
    hostile = "<b>&\"x\".sh"
    page = failure_page.render("a<b>/shrunk.dat", "1\n1\n0\n", 1, hostile, "WRONG ANSWER (expected 1, got <0>)",
                               None, "tambril-explain cannot start: No such file or directory",
                               "account & <more>\n")
    for shown in ("<h1>&lt;b&gt;&amp;&quot;x&quot;.sh fails on a&lt;b&gt;/shrunk.dat</h1>",
                  "WRONG ANSWER (expected 1, got &lt;0&gt;)",
                  '<p class="no-drawing">tambril-explain cannot start: No such file or directory</p>',
                  "<pre>account &amp; &lt;more&gt;\n</pre>"):
        check(shown in page, f"the page maker's page lacks {shown!r}")
    check("<b>" not in page, "a text went into the page unescaped")


the_page_of_a_run()
the_page_maker_alone()
for line in failures:
    print("FAIL:", line, file=sys.stderr)
sys.exit(1 if failures else 0)
