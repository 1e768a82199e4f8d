"""The options of --suggest-limits: how many runs, and each limit's factor,
rounding step and margin; each refused with its reason when it is no number
that makes sense, or given without --suggest-limits."""

import re
from decimal import Decimal

from ..errors import Usage
from ..judge.suggest_limits import Rule, Settings

FLAG = "--suggest-limits"
DEFAULTS = Settings()
NUMBER = re.compile(r"[0-9]{1,6}(\.[0-9]{1,4})?")


def decimal(option, text, at_least, example):
    """A decimal number from an option's value, at least at_least (above 0 when at_least is 0)."""
    if not NUMBER.fullmatch(text) or Decimal(text) < at_least or Decimal(text) == 0:
        bound = "above 0" if at_least == 0 else f"of at least {at_least}"
        raise Usage(f"{option} must be a number {bound}, such as {example}")
    return Decimal(text)


def settings(given, values):
    """The settings of --suggest-limits from the options' texts (values: option -> text),
    or None without it; Usage for a bad value or one given without it."""
    if not given:
        if values:
            raise Usage(f"{next(iter(values))} needs {FLAG}")
        return None
    repeat = values.get("--repeat", str(DEFAULTS.repeat))
    if not re.fullmatch(r"[0-9]{1,3}", repeat) or not 1 <= int(repeat) <= 100:
        raise Usage("--repeat must be a whole number from 1 to 100")

    def rule(what, default, example_step):
        return Rule(decimal(f"--{what}-factor", values.get(f"--{what}-factor", str(default.factor)), 1, "2"),
                    decimal(f"--{what}-round", values.get(f"--{what}-round", str(default.step)), 0, example_step),
                    decimal(f"--{what}-margin", values.get(f"--{what}-margin", str(default.margin)), 1, "1.5"))

    memory = rule("memory", DEFAULTS.memory, "16")
    if memory.step != memory.step.to_integral_value():
        raise Usage("--memory-round must be a whole number of MiB, such as 1 or 16")
    return Settings(int(repeat), rule("time", DEFAULTS.time, "0.1 or 1"), memory)
