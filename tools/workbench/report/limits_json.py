"""The proposed limits as --json writes them (and --html reads them), and
their part of the summary. Decimals become numbers, a run's limits their
CPU seconds and MiB; what only the text report uses is left out."""

from decimal import Decimal

from ..limits import Limits

INTERNAL_KEYS = ("shown",)


def plain(value):
    """A value as JSON holds it."""
    if isinstance(value, Decimal):
        return int(value) if value == value.to_integral_value() else float(value)
    if isinstance(value, Limits):
        return {"cpu_seconds": value.cpu_seconds, "wall_seconds": value.wall_seconds,
                "memory_mib": value.memory_mib}
    if isinstance(value, dict):
        return {key: plain(item) for key, item in value.items() if key not in INTERNAL_KEYS}
    if isinstance(value, (list, tuple)):
        return [plain(item) for item in value]
    return value


def document(result):
    """{"time": proposal or null, "memory": ..., "repeat", "candidates": [...],
    "sensitive": [{"label", "limit"}], "failures": [sentences]}."""
    doc = plain(result)
    doc["sensitive"] = [{"label": label, "limit": what} for label, what in result["sensitive"]]
    return doc


def summary(result):
    return {"time_limit": plain(result["time"]["limit"]) if result["time"] else None,
            "memory_limit_mib": plain(result["memory"]["limit"]) if result["memory"] else None,
            "sensitive": len(result["sensitive"]), "failures": len(result["failures"])}
