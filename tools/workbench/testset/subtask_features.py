"""Which features of valid inputs a subtask can have: every one, but those
that no input meeting its constraints can have. Each rule names a
constraint (or several together) and a feature they rule out, with the
argument; a rule is kept only where that argument holds for every input,
since a feature asked for in vain is a gap no test can fill.

The arguments lean on how marks spread: after step t >= 1 a vertex is
marked exactly when a walk of length t joins it to a vertex that was marked
at step 0 and has a neighbour. A marked vertex with a neighbour is marked
again two steps later (over the edge and back), so from step 1 on the even
steps' marked sets only grow, and so do the odd ones'.

No rule rules out an ending of tambril's loop: that loop runs on the graph
tambril reads, and from a valid file in another layout it reads other
marks and edges (numbers above 1 among the marks), so that a file without
a mark can still end it after step 4. Only a file without edges leaves it
nothing to misread."""

from .features import FEATURES
from .subtasks import BOUNDS

VALID = tuple(feature for feature in FEATURES if feature.for_valid)


def edge_room(bounds):
    """The most edges a graph meeting the constraints can hold: no more than
    max_m, nor than a simple graph of max_n vertices holds (N - 1 in a
    forest, N²/4 when two-coloured, N(N - 1)/2 otherwise)."""
    n = bounds.get("max_n") or BOUNDS["max_n"][2]
    most = n - 1 if "forest" in bounds else n * n // 4 if "bipartite" in bounds else n * (n - 1) // 2
    m = bounds.get("max_m")
    return min(BOUNDS["max_m"][2] if m is None else m, most)


def has(*keys):
    return lambda bounds: all(key in bounds for key in keys)


def at_most(key, value):
    return lambda bounds: bounds.get(key) is not None and bounds[key] <= value


def both(*tests):
    return lambda bounds: all(test(bounds) for test in tests)


def two_coloured(bounds):
    return "forest" in bounds or "bipartite" in bounds


def room_below(edges):
    return lambda bounds: edge_room(bounds) < edges


NO_MARK = at_most("max_marked", 0)
NO_EDGE = room_below(1)

# (constraints in words, whether a subtask's constraints are those, the
# features ruled out, why no input meeting them has any of these).
RULES = (
    ("forest", has("forest"), ("odd_cycle",), "a forest has no cycle at all"),
    ("bipartite", has("bipartite"), ("odd_cycle",), "a two-coloured graph has no odd cycle"),
    ("forest or bipartite", two_coloured, ("late_answer",),
     "without an odd cycle a vertex is marked at step t when a mark lies at a distance of t's parity up to "
     "t, and distances are below N: each parity's count is final by step N - 1, the answer reached by "
     "step N <= 2000"),
    ("max_n <= 1000", at_most("max_n", 1000), ("late_answer",),
     "in a component of c vertices with an odd cycle, walks of every length from 2c - 2 on join any two "
     "vertices (the exponent of a primitive symmetric matrix), the other parts settle sooner: the answer "
     "is reached by step 2N - 1 <= 1999"),
    ("max_m <= 999", at_most("max_m", 999), ("late_answer",),
     "a component with edges has at most M + 1 vertices, so by the bound of 2c - 1 steps the answer is "
     "reached by step 2M + 1 <= 1999"),
    ("max_n below 2000", lambda b: b.get("max_n", 2000) < 2000, ("n_max",), "N is at most max_n"),
    ("connected, max_m below 1999", both(has("connected"), lambda b: b.get("max_m", 200000) < 1999), ("n_max",),
     "a connected graph of N vertices has at least N - 1 edges"),
    ("no_isolated, max_m below 1000", both(has("no_isolated"), lambda b: b.get("max_m", 200000) < 1000),
     ("n_max",), "N vertices each with a neighbour need at least N / 2 edges"),
    ("room for fewer than 200000 edges", room_below(200000), ("m_max",),
     "M is at most max_m, and no more than N - 1 in a forest, N²/4 when two-coloured, N(N - 1)/2 otherwise"),
    ("no_isolated", has("no_isolated"), ("n_min", "m_min", "isolated", "isolated_marked"),
     "a lone vertex, or any vertex of a graph without edges, has no neighbour"),
    ("no_isolated", has("no_isolated"), ("known_difference",),
     "every marked vertex has a neighbour and is marked again at step 2, so the even count is at least "
     "the initial one: the initial count never wins alone"),
    ("connected", has("connected"), ("components_many",), "every vertex is in the component of vertex 1"),
    ("max_marked <= 1", at_most("max_marked", 1), ("both_sides",), "a mark on each side of a component is two marks"),
    ("max_marked = 0", NO_MARK, ("marks_all", "isolated_marked", "one_side", "both_sides", "period_2"),
     "nothing is marked: N >= 1 vertices stay unmarked, no component or vertex holds a mark"),
    ("max_marked = 0", NO_MARK, ("even_wins", "odd_wins", "known_difference", "late_answer"),
     "every count is 0, a tie that the initial count wins, at step 0"),
    ("no_isolated, max_marked <= 1", both(has("no_isolated"), at_most("max_marked", 1)), ("marks_all",),
     "without isolated vertices N >= 2, and every vertex marked is two marks at least"),
    ("no room for an edge", NO_EDGE,
     ("connected", "components_many", "odd_cycle", "one_side", "both_sides", "unmarked_component"),
     "every vertex is isolated: no component has an edge"),
    ("no room for an edge", NO_EDGE,
     ("even_wins", "odd_wins", "period_2", "late_answer"),
     "every vertex is isolated: nothing is marked after step 0"),
    ("no room for an edge", NO_EDGE, ("loop_4", "loop_5", "tambril_wraps"),
     "after N the file holds only 0s and 1s, however laid out: tambril reads no mark above 1 and no edge "
     "between two vertices of 1 to N, so nothing is marked after step 1, where its loop ends"),
    ("room for fewer than 2 edges, or max_n <= 3", lambda b: room_below(2)(b) or at_most("max_n", 3)(b),
     ("components_many",), "two components with edges need two edges and four vertices"),
    ("room for fewer than 3 edges, or max_n <= 2", lambda b: room_below(3)(b) or at_most("max_n", 2)(b),
     ("odd_cycle",), "the shortest odd cycle is a triangle"),
)


def bounds_of(subtask):
    return dict(subtask.constraints)


def ruled_out(subtask):
    """The features the subtask's constraints rule out, each with the first
    rule's reason, in the feature list's order."""
    bounds = bounds_of(subtask)
    why = {}
    for words, applies, features, reason in RULES:
        if applies(bounds):
            for feature in features:
                why.setdefault(feature, f"{words}: {reason}")
    return [(feature.id, why[feature.id]) for feature in VALID if feature.id in why]


def coverage(subtask, feature_lists):
    """The features of valid inputs that the subtask's tests have (each
    test's feature ids in feature_lists), the gaps among those its
    constraints allow, and those they rule out with why."""
    out = dict(ruled_out(subtask))
    present = set(feature for features in feature_lists for feature in features)
    allowed = [feature for feature in VALID if feature.id not in out]
    return {"features": [feature.id for feature in VALID if feature.id in present],
            "allowed": len(allowed),
            "feature_gaps": [f"subtask {subtask.name}: {feature.gap}" for feature in allowed
                             if feature.id not in present],
            "not_asked": [{"id": feature, "because": reason} for feature, reason in out.items()]}
