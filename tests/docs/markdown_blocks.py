"""Reading the guides' Markdown as the hosting site does, for the docs tests.

Only what the tests need: fenced code blocks (so that nothing inside one is
taken for a marker, a link or a heading), the runnable examples and the
output shown after them, headings and their anchors, and inline links.
"""

import pathlib
import re

RUNNABLE_MARK = "<!-- runnable -->"

_FENCE_OPEN = re.compile(r"^ {0,3}(`{3,}|~{3,})\s*([^`\s]*)")


def guides(source):
    """README.md and every Markdown file under doc/, in a fixed order."""
    source = pathlib.Path(source)
    return [source / "README.md"] + sorted((source / "doc").rglob("*.md"))


def lines_outside_fences(lines):
    """Yields (index, line) of the lines that are not inside a fenced block
    (the fence lines themselves left out too)."""
    fence = None
    for index, line in enumerate(lines):
        if fence is None:
            match = _FENCE_OPEN.match(line)
            if match:
                fence = match.group(1)
                continue
            yield index, line
        elif re.match(r"^ {0,3}" + re.escape(fence[0]) + "{" + str(len(fence)) + r",}\s*$", line):
            fence = None


def _fenced_block(lines, start):
    """The fenced block opening at lines[start]: (info word, body lines,
    index after the closing fence), or None when lines[start] opens none."""
    match = _FENCE_OPEN.match(lines[start])
    if not match:
        return None
    fence = match.group(1)
    close = re.compile(r"^ {0,3}" + re.escape(fence[0]) + "{" + str(len(fence)) + r",}\s*$")
    body = []
    for index in range(start + 1, len(lines)):
        if close.match(lines[index]):
            return match.group(2), body, index + 1
        body.append(lines[index])
    return match.group(2), body, len(lines)


class Example:
    def __init__(self, path, line, script, expected):
        self.path = path          # the guide
        self.line = line          # 1-based line of the marker
        self.script = script      # the sh block's text
        self.expected = expected  # the text block's lines, or None


class MarkingError(Exception):
    pass


def runnable_examples(path):
    """Every example of the guide marked runnable, with the output shown
    after it when the next block is a text block."""
    lines = pathlib.Path(path).read_text(encoding="utf-8").split("\n")
    examples = []
    for index, line in lines_outside_fences(lines):
        if line.strip() != RUNNABLE_MARK:
            continue
        at = index + 1
        while at < len(lines) and not lines[at].strip():
            at += 1
        block = _fenced_block(lines, at) if at < len(lines) else None
        if block is None or block[0] != "sh":
            raise MarkingError(f"{path}:{index + 1}: {RUNNABLE_MARK} is not followed by a ```sh block")
        _, script, after = block
        at = after
        while at < len(lines) and not lines[at].strip():
            at += 1
        expected = None
        if at < len(lines):
            shown = _fenced_block(lines, at)
            if shown is not None and shown[0] == "text":
                expected = shown[1]
        examples.append(Example(path, index + 1, "\n".join(script) + "\n", expected))
    return examples


def heading_anchors(path):
    """The anchors that the hosting site gives the headings of a guide (and
    any explicit <a id> or <a name>)."""
    lines = pathlib.Path(path).read_text(encoding="utf-8").split("\n")
    anchors = set()
    seen = {}
    for _, line in lines_outside_fences(lines):
        for explicit in re.findall(r"<a\s+(?:id|name)=\"([^\"]+)\"", line):
            anchors.add(explicit)
        match = re.match(r"^ {0,3}#{1,6}\s+(.*?)\s*#*\s*$", line)
        if not match:
            continue
        anchor = slug(match.group(1))
        count = seen.get(anchor, 0)
        seen[anchor] = count + 1
        anchors.add(anchor if count == 0 else f"{anchor}-{count}")
    return anchors


def slug(heading):
    """A heading's anchor: its text without markup, in lower case, spaces as
    hyphens, and every character but letters, digits, '-' and '_' left out."""
    text = re.sub(r"\[([^\]]*)\]\([^)]*\)", r"\1", heading)
    text = re.sub(r"<[^>]+>", "", text)
    text = text.replace("`", "").replace("*", "")
    text = text.strip().lower()
    text = re.sub(r"[^\w\- ]", "", text)
    return text.replace(" ", "-")


def inline_links(path):
    """(line number, target) of every inline link and image outside code."""
    lines = pathlib.Path(path).read_text(encoding="utf-8").split("\n")
    links = []
    for index, line in lines_outside_fences(lines):
        prose = re.sub(r"(`+).*?\1", "", line)
        for target in re.findall(r"\]\(\s*<?([^)\s>]+)>?(?:\s+\"[^\"]*\")?\s*\)", prose):
            links.append((index + 1, target))
    return links
