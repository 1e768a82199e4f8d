"""The fixed list of features a test can have, which of them each input has,
and the coverage of a whole set: every feature with the inputs that have it,
and the gaps, the features that no input has.

A feature is read from facts that the checks already hold: the limits from
the header of an input that solution accepts; the rule an invalid input
breaks from solution's report; tambril's error, and whether it came from
inside SUM, from its report; everything about components, steps and
tambril's loop from the explainer's document, and only when that document
agrees with both solvers' runs."""

import collections

from .answer_step import LATE_STEP, first_step
from .verdicts import EXPECTED_INVALID

# Why an input is worth having, one fact each; the order is the order of
# rows, JSON lists and the coverage summary.
# A feature for valid inputs is one that every set of valid inputs in order
# should have. The others belong to invalid inputs, which are in order only
# in a made set's invalid/ folder, and to files that the two programs read
# differently (reading_differs: in order where tambril reads N alone from a
# file on one line, or where the answers still agree), which a set of valid
# inputs need not hold: --require-all asks for them only when the run holds
# a made set's invalid inputs.
Feature = collections.namedtuple("Feature", "id group label gap has for_valid", defaults=(True,))

# What features are read from, for one input; the header (N, marks and M)
# only where solution answers it.
Facts = collections.namedtuple("Facts", "header solution tambril in_sum explain")

# solution's input rules: the line its report names and the rule's text.
RULES = (
    (60, "(n>=1)&&(n<=2000)"),
    (62, 'scanf("%d",b+i)==1'),
    (63, "(b[i]==0)||(b[i]==1)"),
    (66, "(m>=0)&&(m<=200000)"),
    (70, 'scanf("%d %d",&x,&y)==2'),
    (71, "(x>=1)&&(x<=n)"),
    (72, "(y>=1)&&(y<=n)"),
    (73, "x!=y"),
    (74, "(!used[x][y]) && (!used[y][x])"),
    (88, 'scanf("%d",&x)==EOF'),
)

GROUPS = ("limits", "structure", "answer", "tambril loop", "invalid: solution", "tambril errors")


def part(facts, name):
    """A part of the explainer's document (graph, steps, tambril), or {}."""
    return (facts.explain or {}).get(name) or {}


def components(facts):
    return part(facts, "graph").get("components") or []


def two_coloured_marked_sides(facts):
    """For each two-coloured component, how many of its colour classes hold a mark."""
    return [sum(1 for side in component.get("classes") or [] if side.get("marked"))
            for component in components(facts) if component.get("two_coloured")]


def loop(facts):
    return part(facts, "tambril").get("loop") or {}


def limit(test):
    return lambda facts: facts.header is not None and test(facts.header)


def rule_broken(line):
    return lambda facts: facts.solution.verdict == "rejected" and facts.solution.line == line


def tambril_error(number, in_sum=None):
    """tambril stopped with this error; in_sum, when given, says whether it
    stopped inside SUM (a total above 65535) or in the main program (while
    loading: nothing else there can stop it with 201)."""
    return lambda facts: (facts.tambril.verdict == "error" and facts.tambril.error == number
                          and (in_sum is None or facts.in_sum is in_sum))


def steps_value(key, value):
    return lambda facts: part(facts, "steps").get(key) == value


def valid_loop(test):
    """tambril's loop on a valid input, the only kind a test set hands to solutions."""
    return lambda facts: facts.solution.verdict == "answer" and test(loop(facts))


FEATURES = (
    Feature("n_min", "limits", "N = 1", "no valid test has N = 1", limit(lambda h: h.vertices == 1)),
    Feature("n_max", "limits", "N = 2000", "no valid test reaches N = 2000", limit(lambda h: h.vertices == 2000)),
    Feature("m_min", "limits", "M = 0", "no valid test has M = 0", limit(lambda h: h.edges == 0)),
    Feature("m_max", "limits", "M = 200000", "no valid test reaches M = 200000",
            limit(lambda h: h.edges == 200000)),
    Feature("marks_none", "limits", "no vertex marked", "no valid test without marks",
            limit(lambda h: h.marked == 0)),
    Feature("marks_all", "limits", "every vertex marked", "no valid test with every vertex marked",
            limit(lambda h: h.marked == h.vertices)),

    Feature("isolated", "structure", "an isolated vertex", "no test has an isolated vertex",
            lambda f: (part(f, "graph").get("isolated") or 0) > 0),
    Feature("isolated_marked", "structure", "a marked isolated vertex", "no test has a marked isolated vertex",
            lambda f: (part(f, "graph").get("isolated_marked") or 0) > 0),
    Feature("connected", "structure", "one component holds every vertex (N >= 2)",
            "no test where one component holds every vertex",
            lambda f: len(components(f)) == 1 and components(f)[0].get("size") == part(f, "graph").get("vertices")),
    Feature("components_many", "structure", "several components with edges",
            "no test has several components with edges", lambda f: len(components(f)) >= 2),
    Feature("odd_cycle", "structure", "a component with an odd cycle", "no test has a component with an odd cycle",
            lambda f: any(c.get("two_coloured") is False for c in components(f))),
    Feature("one_side", "structure", "a two-coloured component marked on one side",
            "no test has a two-coloured component marked on one side",
            lambda f: 1 in two_coloured_marked_sides(f)),
    Feature("both_sides", "structure", "a two-coloured component marked on both sides",
            "no test has a two-coloured component marked on both sides",
            lambda f: 2 in two_coloured_marked_sides(f)),
    Feature("unmarked_component", "structure", "a component with edges and no mark",
            "no test has a component with edges and no mark",
            lambda f: any(c.get("classes") and not any(side.get("marked") for side in c["classes"])
                          for c in components(f))),
    Feature("reading_differs", "structure", "tambril reads other edges than solution",
            "no valid test that tambril reads differently", lambda f: part(f, "graph").get("same_reading") is False,
            False),

    Feature("initial_wins", "answer", "the initial count wins", "no test where the initial count wins",
            steps_value("winner", "initial")),
    Feature("even_wins", "answer", "the even-step count wins", "no test where the even-step count wins",
            steps_value("winner", "even")),
    Feature("odd_wins", "answer", "the odd-step count wins", "no test where the odd-step count wins",
            steps_value("winner", "odd")),
    Feature("known_difference", "answer", "the known difference (tambril answers less)",
            "no test shows the known difference", steps_value("known_difference", True)),
    Feature("period_1", "answer", "the states settle with period 1", "no test settles with period 1",
            steps_value("period", 1)),
    Feature("period_2", "answer", "the states settle with period 2", "no test settles with period 2",
            steps_value("period", 2)),
    Feature("late_answer", "answer", f"the answer first reached after step {LATE_STEP}",
            f"no valid test whose answer is first reached after step {LATE_STEP}",
            lambda f: (first_step(f.explain) or 0) > LATE_STEP),

    Feature("loop_1", "tambril loop", "tambril's loop ends after step 1 (no marks left)",
            "no valid test where tambril's loop ends after step 1", valid_loop(lambda lp: lp.get("ends") == "no marks after step 1")),
    Feature("loop_4", "tambril loop", "tambril's loop ends after step 4 (fixed)",
            "no valid test where tambril's loop ends after step 4", valid_loop(lambda lp: lp.get("ends") == "fixed after step 3")),
    Feature("loop_5", "tambril loop", "tambril's loop ends after step 5 (period 2)",
            "no valid test where tambril's loop ends after step 5", valid_loop(lambda lp: lp.get("ends") == "period 2")),
    Feature("tambril_wraps", "tambril loop", "tambril's loop runs on until W wraps",
            "no valid test where tambril's loop runs on until W wraps", valid_loop(lambda lp: lp.get("wraps") is True)),
    Feature("marks_above_1", "tambril loop", "tambril's loop counts a mark above 1",
            "no test where tambril's loop counts a mark above 1",
            lambda f: rule_broken(63)(f) and f.tambril.verdict == "answer", False),
) + tuple(
    Feature(f"rule_{line}", "invalid: solution", f"line {line}: {expression}", f"no invalid test breaks line {line}",
            rule_broken(line), False)
    for line, expression in RULES
) + (
    Feature("error_106", "tambril errors", "error 106 (malformed number)",
            "no test where tambril stops with error 106", tambril_error(106), False),
    Feature("error_201_load", "tambril errors", "error 201 while loading",
            "no test where tambril stops with error 201 while loading", tambril_error(201, in_sum=False), False),
    Feature("error_201_sum", "tambril errors", "error 201 in SUM: tambril's total passes 65535",
            "no test where tambril's total passes 65535", tambril_error(201, in_sum=True), False),
)


def features_of(facts):
    """The ids of the features these facts show, in the list's order."""
    return [feature.id for feature in FEATURES if feature.has(facts)]


def required_gaps(coverage_document):
    """The gaps that --require-all counts (the features marked required)."""
    return [entry["gap"] for entry in coverage_document["features"] if entry["required"] and not entry["tests"]]


def coverage(rows):
    """Every feature with the files of the rows that have it and whether
    --require-all asks for it, and the gap text of each feature that no row
    has."""
    # An input without a valid answer can be in order in this run where it is
    # a made set's invalid input: --require-all then asks for every feature.
    every = any(row.expected.status in EXPECTED_INVALID for row in rows)
    features = [{"id": feature.id, "group": feature.group, "label": feature.label, "gap": feature.gap,
                 "required": every or feature.for_valid,
                 "tests": [row.file for row in rows if feature.id in row.features]}
                for feature in FEATURES]
    return {"features": features, "gaps": [entry["gap"] for entry in features if not entry["tests"]]}
