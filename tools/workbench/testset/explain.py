"""The explainer's document of one input (tambril-explain --json), and
whether it tells the same story as the solvers' own runs: a document that
disagrees with them would credit the input with features it lacks."""

import json

from ..verdict import SolverVerdict

OUTPUT_LIMIT = 16 << 20         # bytes kept of its standard output; a document is far smaller


def read_document(run):
    """The document from explain's run, or (None, why not)."""
    if run.start_error:
        return None, f"cannot start: {run.start_error}"
    if run.wall_exceeded:
        return None, f"timed out (stopped after {run.wall_text})"
    if run.signal is not None or run.status not in (0, 1):
        how = f"signal {run.signal}" if run.signal is not None else f"status {run.status}"
        return None, f"ended with {how}"
    try:
        document = json.loads(run.stdout)
    except ValueError:
        document = None
    if not isinstance(document, dict) or not all(isinstance(document.get(key), dict)
                                                  for key in ("solution", "tambril")):
        return None, "wrote no JSON document"
    return document, None


def disagreement(document, solution, tambril):
    """How the document's verdicts differ from the runs' (None when they
    match); solution's answer or broken line, tambril's answer or error."""
    told = document["solution"]
    rule = told.get("rule") if isinstance(told.get("rule"), dict) else {}
    if solution.verdict == "answer" and (told.get("verdict"), told.get("answer")) != ("answer", solution.answer):
        return f"solution answers {solution.answer}"
    if solution.verdict == SolverVerdict.REJECTED and (told.get("verdict"), rule.get("line")) != ("rejected", solution.line):
        return f"solution breaks line {solution.line}"
    told = document["tambril"]
    if tambril.verdict == "answer" and (told.get("verdict"), told.get("answer")) != ("answer", tambril.answer):
        return f"tambril answers {tambril.answer}"
    if tambril.verdict == "error" and (told.get("verdict"), told.get("error")) != ("error", tambril.error):
        return f"tambril stops with error {tambril.error}"
    return None
