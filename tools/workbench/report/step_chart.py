"""The marked count per step of one input as a small inline SVG chart.

The counts run from step 0 until the states repeat. When tambril's loop goes
on until its 16-bit step counter W wraps, the 65536 steps of repetition are
not drawn: a break mark stands for them and the last steps follow it, by
their real numbers. A long settling part is drawn from the lowest and highest
count of each pixel column, so a chart stays a few nodes however many steps
it has.
"""

from html import escape

WIDTH, HEIGHT = 280, 152
LEFT, RIGHT, TOP, BOTTOM = 40, 272, 22, 104    # the plot area; the labels above and below it
AXIS_GAP = 8                                     # between the plot area and its axes
BREAK_WIDTH, TAIL_WIDTH = 52, 34                 # a wrapping run: the break, then the last steps
TAIL_STEPS = 3                                   # the last steps drawn after the break
POINTS_WITH_DOTS = 16                            # few enough steps to show each as a dot
WRAP_STEPS = 65536                               # W counts modulo 65536

COLOURS = {
    "line": "#1f5fbf",      # the counts
    "answer": "#e8590c",    # the answer's level and the winning count
    "wrap": "#8e44ad",      # the break of a run until W wraps, and its label
    "axis": "#9a9a9a",
}


def number(value):
    """A coordinate with at most one decimal, as short as it can be."""
    text = f"{value:.1f}"
    return text[:-2] if text.endswith(".0") else text


def column_extremes(counts, columns):
    """(column, lowest, highest) for each of `columns` even slices of the steps."""
    extremes = []
    for column in range(columns):
        start = column * len(counts) // columns
        end = max(start + 1, (column + 1) * len(counts) // columns)
        part = counts[start:end]
        extremes.append((column, min(part), max(part)))
    return extremes


def settling_points(counts, x_of, y_of, width):
    """The polyline of the settling part: one point per step, or the lowest and
    highest count of each pixel column when there are more steps than pixels."""
    if len(counts) <= width:
        return [(x_of(step), y_of(count)) for step, count in enumerate(counts)]
    points = []
    for column, low, high in column_extremes(counts, int(width)):
        x = x_of(column * (len(counts) - 1) / (width - 1))
        # Down and up in turn, so that consecutive columns join without a cross.
        ends = (high, low) if column % 2 == 0 else (low, high)
        points += [(x, y_of(ends[0])), (x, y_of(ends[1]))]
    return points


def polyline(points, colour, extra=""):
    coordinates = " ".join(f"{number(x)},{number(y)}" for x, y in points)
    return f'<polyline points="{coordinates}" fill="none" stroke="{colour}" stroke-width="2"{extra}/>'


def text(x, y, words, anchor="start", colour="#333", size=10):
    return (f'<text x="{number(x)}" y="{number(y)}" font-size="{size}" text-anchor="{anchor}" '
            f'fill="{colour}">{escape(words)}</text>')


def winning_step(steps):
    """The step at which the winning count shows: step 0 for the initial count,
    else the step from which the even or odd steps hold their settled count."""
    winner = steps.get("winner")
    if winner == "even":
        return steps.get("even_settles_at")
    if winner == "odd":
        return steps.get("odd_settles_at")
    return 0 if winner == "initial" else None


def render(steps, loop, answer, label):
    """The SVG of one input: `steps` and `loop` as the explain document holds
    them (loop may be None), `answer` the answer marked on it, `label` the
    chart's accessible name."""
    counts = [int(count) for count in steps["counts"]]
    wraps = bool(loop and loop.get("wraps"))
    last_step = len(counts) - 1
    top_count = max(counts + [answer if isinstance(answer, int) else 0, 1])

    settle_right = RIGHT - (BREAK_WIDTH + TAIL_WIDTH if wraps else 0)
    span = max(last_step, 1)

    def x_of(step):
        return LEFT + (settle_right - LEFT) * step / span

    def y_of(count):
        # Whole pixels, so that a level line is drawn crisp.
        return round(BOTTOM - (BOTTOM - TOP) * count / top_count)

    parts = [f'<svg width="{WIDTH}" height="{HEIGHT}" '
             f'viewBox="0 0 {WIDTH} {HEIGHT}" role="img" aria-label="{escape(label)}">',
             # The axes stand off the plot, so that no count or mark hides them.
             f'<path d="M{LEFT - AXIS_GAP} {TOP}V{BOTTOM}M{LEFT} {BOTTOM + AXIS_GAP}H{RIGHT}" fill="none" '
             f'stroke="{COLOURS["axis"]}" shape-rendering="crispEdges"/>',
             text(LEFT - AXIS_GAP - 3, TOP + 4, str(top_count), "end"),
             text(LEFT - AXIS_GAP - 3, BOTTOM + 3, "0", "end"),
             text(LEFT, BOTTOM + AXIS_GAP + 11, "0", "middle"),
             text(settle_right, BOTTOM + AXIS_GAP + 11, str(last_step), "middle")]

    if isinstance(answer, int):
        level = y_of(answer)
        parts.append(f'<path d="M{LEFT} {number(level)}H{RIGHT}" stroke="{COLOURS["answer"]}" '
                     f'stroke-width="2" stroke-dasharray="5 3" fill="none" shape-rendering="crispEdges"/>')
        parts.append(text(LEFT, 11, f"answer {answer}", "start", COLOURS["answer"]))

    parts.append(polyline(settling_points(counts, x_of, y_of, settle_right - LEFT), COLOURS["line"]))
    if len(counts) <= POINTS_WITH_DOTS:
        parts += [f'<circle cx="{number(x_of(step))}" cy="{number(y_of(count))}" r="2" fill="{COLOURS["line"]}"/>'
                  for step, count in enumerate(counts)]

    if wraps:
        parts += wrap_tail(steps, loop, settle_right, y_of)

    step = winning_step(steps)
    if step is not None and 0 <= step <= last_step:
        parts.append(f'<circle cx="{number(x_of(step))}" cy="{number(y_of(counts[step]))}" r="5" '
                     f'fill="none" stroke="{COLOURS["answer"]}" stroke-width="2.5"/>')
    for line, words in enumerate(footer(steps, loop)):
        parts.append(text(LEFT, HEIGHT - 16 + 12 * line, words))
    parts.append("</svg>")
    return "".join(parts)


def wrap_tail(steps, loop, settle_right, y_of):
    """The break that stands for the run until W wraps, its label, and the last
    steps, each with the count its parity settled on."""
    end_step = int(loop.get("steps") or 0)
    break_left, break_right = settle_right + 8, settle_right + BREAK_WIDTH - 8
    middle = (break_left + break_right) / 2
    zigzag = " ".join(f"{number(middle + (4 if i % 2 else -4))},{number(TOP + i * (BOTTOM - TOP) / 8)}"
                      for i in range(9))
    parts = [f'<polyline points="{zigzag}" fill="none" stroke="{COLOURS["wrap"]}" stroke-width="2"/>',
             f'<path d="M{number(middle - 8)} {BOTTOM + AXIS_GAP + 4}l6 -8M{number(middle - 2)} {BOTTOM + AXIS_GAP + 4}l6 -8" '
             f'stroke="{COLOURS["wrap"]}" stroke-width="1.5"/>',
             text(RIGHT, 11, f"\u2026 {WRAP_STEPS} steps until W wraps \u2026", "end", COLOURS["wrap"])]
    tail_left = settle_right + BREAK_WIDTH
    tail = []
    for index in range(TAIL_STEPS):
        step = end_step - (TAIL_STEPS - 1 - index)
        count = steps.get("even") if step % 2 == 0 else steps.get("odd")
        if isinstance(count, int):
            tail.append((tail_left + (TAIL_WIDTH - 4) * index / (TAIL_STEPS - 1), y_of(count)))
    if tail:
        parts.append(polyline(tail, COLOURS["line"]))
    parts.append(text(RIGHT, BOTTOM + AXIS_GAP + 11, str(end_step), "end", COLOURS["wrap"]))
    return parts


def footer(steps, loop):
    """Two lines under the chart: which count wins, and how tambril's loop ends."""
    winner = steps.get("winner")
    lines = [f"the {winner} count wins" if winner else "no count wins"]
    if loop:
        how = "W wraps" if loop.get("wraps") else loop.get("ends")
        lines.append(f"tambril: {how}, ends after step {loop.get('steps')}")
    return lines
