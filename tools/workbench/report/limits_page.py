"""The proposed limits on the HTML page: each limit with its arithmetic, then
a chart of every candidate's runs against it (one row a candidate, one dot a
run; the limit a solid line, the two margins dashed, the band between them,
where a candidate is sensitive to the limit, tinted), the sensitive
candidates and what fails.

section(document, text) takes the document's "limits" and the page's text()
(escaping); a key that is missing or of another shape is left out, never a
fault. The charts are inline SVG, drawn the same way from the same document."""

from .candidate_page import dicts, number
from ..verdict import Verdict

STYLE = """
.limits svg { display: block; margin: 4px 0 12px; font: 11px sans-serif; }
.limits .arith { margin: 2px 0; }
.limits .sensitive { border-left: 6px solid #e67700; background: #fff4e6; padding: 4px 10px; margin: 8px 0; }
.limits .failing { border-left: 6px solid #862e9c; background: #f8f0fc; padding: 4px 10px; margin: 8px 0; }
"""
WIDTH, LABELS, ROW, TOP, RIGHT = 760, 280, 22, 36, 20
LETTER = 6.5          # pixels a letter of the 11 px labels takes, about
ROLE_COLOURS = {"accepted": "#2b8a3e", "too_slow": "#1864ab", "too_big": "#862e9c", "partial": "#e67700"}
UNITS = {"time": "s", "memory": "MiB"}
KEYS = {"time": ("cpu_seconds", 1, Verdict.TIME_LIMIT), "memory": ("peak_kib", 1024, Verdict.MEMORY_LIMIT)}


def amount(value, what):
    return f"{value:.4g} {UNITS[what]}"


def uses(candidate, what, cap):
    """(value, stopped) of each run that tells this limit something."""
    key, scale, stopped_verdict = KEYS[what]
    found = []
    for run in dicts(candidate.get("runs")):
        value = number(run.get(key))
        stopped = run.get("verdict") == stopped_verdict
        if value is not None:
            found.append((value / scale, stopped))
        elif stopped and cap is not None:
            found.append((cap, True))
    return found


def chart(limits, what, text):
    """The SVG of every candidate's runs against the proposed limit."""
    proposal = limits.get(what)
    if not isinstance(proposal, dict) or number(proposal.get("limit")) is None:
        return ""
    limit, under, over = (number(proposal.get(key)) for key in ("limit", "under", "over"))
    if under is None or over is None:
        return ""
    rows = [(c, uses(c, what, over)) for c in dicts(limits.get("candidates"))
            if isinstance(c.get(what), dict) and c[what].get("status") is not None]
    rows = [(candidate, found) for candidate, found in rows if found]
    if not rows:
        return ""
    # The scale reaches a little past the upper margin, or to the largest run
    # near it; a run far beyond is a triangle at the right edge.
    near = [value for _, found in rows for value, _ in found if value <= over * 2]
    top = max([over * 1.25] + [value * 1.05 for value in near])
    plot = WIDTH - LABELS - RIGHT
    x = lambda value: LABELS + plot * min(value, top) / top
    height = TOP + ROW * len(rows) + 8
    parts = [f'<svg xmlns="http://www.w3.org/2000/svg" width="{WIDTH}" height="{height}" '
             f'viewBox="0 0 {WIDTH} {height}" role="img" aria-label="{what} of each run against the proposed limit">',
             f'<rect x="{x(under):.1f}" y="{TOP - 4}" width="{x(over) - x(under):.1f}" height="{ROW * len(rows) + 4}" '
             'fill="#fff4e6"><title>sensitive to the limit between the margins</title></rect>']
    # The limit's label above the margins' (to its left and right), so that
    # none covers another when the lines stand close.
    for value, colour, dash, name, anchor, row in (
            (under, "#2b8a3e", "4 3", "limit / margin", "end", TOP - 8),
            (limit, "#212529", "", "limit", "middle", TOP - 22),
            (over, "#c92a2a", "4 3", "limit x margin", "start", TOP - 8)):
        dashes = f' stroke-dasharray="{dash}"' if dash else ""
        label = f"{name} {amount(value, what)}"
        if anchor == "start" and x(value) + LETTER * len(label) > WIDTH:
            anchor = "end"      # kept within the picture, left of its line
        parts.append(f'<line x1="{x(value):.1f}" y1="{row + 2}" x2="{x(value):.1f}" y2="{height - 4}" '
                     f'stroke="{colour}" stroke-width="{1 if dash else 2}"{dashes}/>')
        parts.append(f'<text x="{x(value):.1f}" y="{row}" text-anchor="{anchor}" fill="{colour}">'
                     f'{text(label)}</text>')
    for index, (candidate, found) in enumerate(rows):
        middle = TOP + ROW * index + ROW / 2
        colour = ROLE_COLOURS.get(candidate.get("role"), "#495057")
        label = str(candidate.get("label"))
        shown = label if len(label) <= 40 else "..." + label[-37:]
        parts.append(f'<text x="{LABELS - 8}" y="{middle + 4:.1f}" text-anchor="end">'
                     f'<title>{text(label)}</title>{text(shown)}</text>')
        parts.append(f'<line x1="{LABELS}" y1="{middle:.1f}" x2="{WIDTH - RIGHT}" y2="{middle:.1f}" stroke="#e9ecef"/>')
        for value, stopped in sorted(found):
            where = x(value)
            tip = text(amount(value, what) + (" or more: stopped at its limit" if stopped else ""))
            if value > top or stopped:
                parts.append(f'<path d="M{where - 5:.1f},{middle - 5:.1f} L{where + 3:.1f},{middle:.1f} '
                             f'L{where - 5:.1f},{middle + 5:.1f} Z" fill="{colour}"><title>{tip}</title></path>')
            else:
                parts.append(f'<circle cx="{where:.1f}" cy="{middle:.1f}" r="3" fill="{colour}" '
                             f'fill-opacity="0.6"><title>{tip}</title></circle>')
    parts.append("</svg>")
    return "".join(parts)


def arithmetic(limits, what, text):
    proposal = limits.get(what)
    if not isinstance(proposal, dict) or number(proposal.get("limit")) is None:
        return f'<p class="arith">No {what} limit proposed.</p>'
    values = {key: number(proposal.get(key)) for key in ("limit", "largest", "factor", "step", "margin")}
    if None in values.values():
        return ""
    use = "slowest accepted run" if what == "time" else "largest accepted peak"
    return (f'<p class="arith"><b>{what} limit {values["limit"]:g} {UNITS[what]}</b> = the {use}, '
            f'{text(amount(values["largest"], what))} ({text(proposal.get("by"))} on {text(proposal.get("file"))}), '
            f'x {values["factor"]:g}, rounded up to a multiple of {values["step"]:g} {UNITS[what]}; margin '
            f'x {values["margin"]:g}</p>')


def decisive_run(run, words, text):
    if not isinstance(run, dict) or number(run.get("value")) is None:
        return ""
    stopped = "stopped at " if run.get("stopped") else ""
    return (f"; {words}: {stopped}{text(amount(number(run.get('value')), 'time'))} on {text(run.get('file'))} "
            f"({text(run.get('subtask'))})")


def partial_scores(limits, text):
    """Each partial candidate's score under the proposed limits, and the runs that decide it."""
    items = []
    for candidate in dicts(limits.get("candidates")):
        score = candidate.get("score")
        if not isinstance(score, dict):
            continue
        items.append(f"<li>{text(candidate.get('label'))}: score {text(score.get('at_limit'))}/"
                     f"{text(score.get('max'))} {text(score.get('status'))}"
                     f"{decisive_run(score.get('under'), 'under', text)}{decisive_run(score.get('over'), 'over', text)}"
                     "</li>")
    return f'<p>Partial candidates under the proposed limits:</p><ul>{"".join(items)}</ul>' if items else ""


def section(document, text):
    limits = document.get("limits")
    if not isinstance(limits, dict):
        return ""
    parts = ['<section class="limits"><h2 id="limits">Proposed limits</h2>']
    repeat = number(limits.get("repeat"))
    if repeat is not None:
        parts.append(f"<p>Accepted candidates run {repeat:g} times on every valid input; candidates that must go "
                     "over a limit run once on each, under the limit times its margin. A triangle is a run "
                     "stopped at its limit, or one beyond the chart.</p>")
    for what in ("time", "memory"):
        parts.append(arithmetic(limits, what, text))
        parts.append(chart(limits, what, text))
    parts.append(partial_scores(limits, text))
    sensitive = dicts(limits.get("sensitive"))
    if sensitive:
        items = "".join(f"<li>{text(entry.get('label'))}: sensitive to the {text(entry.get('limit'))} limit</li>"
                        for entry in sensitive)
        parts.append(f'<div class="sensitive"><ul>{items}</ul></div>')
    failures = [failure for failure in limits.get("failures") or [] if isinstance(failure, str)]
    if failures:
        items = "".join(f"<li>{text(failure)}</li>" for failure in failures)
        parts.append(f'<div class="failing"><ul>{items}</ul></div>')
    parts.append("</section>")
    return "".join(parts)
