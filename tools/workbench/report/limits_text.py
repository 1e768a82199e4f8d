"""The proposed limits in the text report: each candidate's slowest input
and the spread of its CPU times there, its largest peak memory; then each
limit with its arithmetic (the largest accepted use, the factor, the rounding
step, the margin) and every candidate against it; then the sensitive
candidates and what fails."""

from .candidate_text import columns
from ..run.isolation import measured_words, sandbox_words
from ..names import plural

ROLE_NAMES = {"accepted": "accepted", "too_slow": "too slow", "too_big": "too big", "partial": "partial"}
UNITS = {"time": "s", "memory": "MiB"}
OPTIONS = {"time": ("--time-factor", "--time-round", "--time-margin"),
           "memory": ("--memory-factor", "--memory-round", "--memory-margin")}
STANDING = {
    "under": "under by the margin: at most {value}",
    "over": "over by the margin: {value} on {shown}",
    "sensitive": "sensitive to the {what} limit: {value} on {shown}",
    "not over": "not over the limit: at most {value} on {shown}",
}


def amount(value, what):
    """A time or memory amount to four significant digits: 0.0667 s, 21 MiB."""
    return f"{float(value):.4g} {UNITS[what]}"


def plain(value):
    return f"{value.normalize():f}"


def spread_cells(standing):
    slowest, largest = standing["slowest"], standing["largest"]
    if slowest is None:
        times = ["-", "-"]
    else:
        times = [slowest["shown"], f"{slowest['min']:.4f}/{slowest['median']:.4f}/{slowest['max']:.4f}s"]
    memory = "-" if largest is None else f"{largest['peak_kib'] / 1024:.1f}M on {largest['shown']}"
    return times + [memory]


def runs_line(result):
    """How the accepted runs were limited, isolated and measured: figures of
    runs measured without a control group can miss a child that the
    candidate did not wait for."""
    limits, facts = result["accepted_limits"], result["isolation"]
    sandbox, measured = sandbox_words(facts)[0], measured_words(facts)[0]
    return (f"accepted runs under {limits.cpu_seconds:g} s of CPU time and {limits.memory_mib} MiB; "
            f"runs {sandbox}, {measured}")


def print_spread(result, valid, out):
    accepted = sum(1 for standing in result["candidates"] if standing["role"] == "accepted")
    out.write(f"limits from {plural(accepted, 'accepted candidate')}, {plural(result['repeat'], 'run')} each on "
              f"{plural(len(valid), 'valid input')} (each candidate's slowest input, the CPU seconds of its runs "
              "there, its largest peak memory):\n")
    out.write("  " + runs_line(result) + "\n")
    lines = [["candidate", "role", "slowest input", "cpu min/median/max", "peak memory"]]
    for standing in result["candidates"]:
        if not standing.get("built", True):
            lines.append([standing["label"], ROLE_NAMES[standing["role"]], "not built", "", ""])
        else:
            lines.append([standing["label"], ROLE_NAMES[standing["role"]]] + spread_cells(standing))
    columns(lines, out)


def standing_text(state, what):
    value = amount(state["value"], what)
    if state.get("stopped"):
        value = f"stopped at {value}"
    return STANDING[state["status"]].format(value=value, shown=state["shown"], what=what)


def print_limit(result, what, out):
    proposal = result[what]
    name = f"{what} limit"
    if proposal is None:
        out.write(f"{name}: none proposed\n")
        return
    factor, step, margin = OPTIONS[what]
    use = "the slowest accepted run" if what == "time" else "the largest accepted peak"
    out.write(f"{name}: {plain(proposal['limit'])} {UNITS[what]} = {amount(proposal['largest'], what)} ({use}: "
              f"{proposal['by']} on {proposal['shown']}) x {plain(proposal['factor'])} ({factor}), rounded up to "
              f"a multiple of {plain(proposal['step'])} {UNITS[what]} ({step})\n")
    wrong = "too slow" if what == "time" else "too big"
    out.write(f"  margin x{plain(proposal['margin'])} ({margin}): accepted at most "
              f"{amount(proposal['under'], what)}, {wrong} at least {amount(proposal['over'], what)} on some input\n")
    lines = [[standing["label"], standing_text(standing[what], what)] for standing in result["candidates"]
             if standing[what]["status"] is not None]
    if what == "time":
        lines += [[standing["label"], score_text(standing["score"])] for standing in result["candidates"]
                  if standing.get("score")]
    if lines:
        columns(lines, out, "    ")


def score_text(score):
    """A partial candidate against the time limit: its score there, and the runs that decide it."""
    low_high = score["declared"]
    wanted = "" if low_high is None else \
        f" (declared {low_high[0]}" + ("" if low_high[0] == low_high[1] else f" to {low_high[1]}") + ")"
    words = [f"score {score['at_limit']}/{score['max']}{wanted} {score['status']}"]
    if score["under"]:
        under = score["under"]
        words.append(f"under: at most {amount(under['value'], 'time')} on {under['shown']} ({under['subtask']})")
    if score["over"]:
        over = score["over"]
        value = amount(over["value"], "time")
        words.append(f"over: {'stopped at ' if over['stopped'] else ''}{value} on {over['shown']} ({over['subtask']})")
    return "; ".join(words)


def print_report(result, valid, out):
    print_spread(result, valid, out)
    print_limit(result, "time", out)
    print_limit(result, "memory", out)
    for label, what in result["sensitive"]:
        standing = next(s for s in result["candidates"] if s["label"] == label)
        if standing.get("score"):
            score = standing["score"]
            out.write(f"sensitive to the time limit: {label} scores {score['slower']} at "
                      f"{amount(result['time']['under'], 'time')}, {score['at_limit']} at the limit and "
                      f"{score['faster']} at {amount(result['time']['over'], 'time')}\n")
            continue
        state = standing[what]
        out.write(f"sensitive to the {what} limit: {label}, {amount(state['value'], what)} on {state['shown']} "
                  f"(limit {plain(result[what]['limit'])} {UNITS[what]}, margins "
                  f"{amount(result[what]['under'], what)} and {amount(result[what]['over'], what)})\n")
    if result["failures"]:
        out.write(f"limits that fail: {len(result['failures'])}\n")
        for failure in result["failures"]:
            out.write("  " + failure + "\n")
    elif result["time"] is not None:
        out.write("limits: every candidate on its side of them" +
                  (f", {plural(len(result['sensitive']), 'sensitive one')}" if result["sensitive"] else "") + "\n")
