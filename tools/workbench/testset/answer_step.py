"""The step at which a valid input's answer is first reached, and the set's
latest. A solution that stops after a fixed number of steps misses every
answer that comes later, so a set that holds the latest answer the limits
allow (step 2N - 4 for N vertices) leaves no such cap unpunished."""

# Without an odd cycle the answer comes by step N - 1, so at most 1999; after
# this step only an input built for it reaches it: an odd cycle far from the
# marks (the generator's late_answer reaches 3996 at N = 2000).
LATE_STEP = 2000


def first_step(document):
    """The first step whose marked count is the answer, from the explainer's
    counts (step 0 up to the first repeat, so the largest is among them), or
    None without them."""
    counts = ((document or {}).get("steps") or {}).get("counts")
    if not isinstance(counts, list) or not counts or not all(isinstance(count, int) for count in counts):
        return None
    return counts.index(max(counts))


def latest(rows):
    """The latest first step among the rows and the files that have it, or
    (None, []) when no row tells one."""
    step = max((row.answer_first_at for row in rows if row.answer_first_at is not None), default=None)
    return step, [row.file for row in rows if step is not None and row.answer_first_at == step]
