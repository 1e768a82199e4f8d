"""The document that --json writes and --html renders: the rows, the
summary, the coverage, and the candidates when some were judged."""

import json

def document(rows, summary, coverage, candidates=None):
    """The typed rows, summary and candidates become plain JSON values here, once."""
    doc = {"inputs": [row.to_json() for row in rows], "summary": summary.to_json(), "coverage": coverage}
    if candidates is not None:
        doc["candidates"] = [candidate.to_json() for candidate in candidates]
    return doc


def write_json(path, doc):
    with open(path, "w", encoding="utf-8") as file:
        json.dump(doc, file, indent=2, ensure_ascii=False)
        file.write("\n")
