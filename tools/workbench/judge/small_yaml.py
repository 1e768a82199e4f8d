"""The little of YAML that a submissions.yaml is written in: block mappings
by indentation (spaces), block sequences of scalars, flow sequences
`[AC, WA]` and flow mappings `{permitted: [AC]}` of scalars, plain and
quoted scalars, whole numbers, and comments. Anything else (anchors, tags,
multi-line scalars, several documents, tabs in the indentation, a key
given twice) is refused with the file's name and the line, never guessed.

read() gives Node values: a mapping is a dict of key -> Node, a sequence a
list of Nodes, a scalar an int or a str; each Node knows its line."""

import re
from dataclasses import dataclass

from ..errors import Usage
from ..names import shown

PLAIN = re.compile(r"[A-Za-z0-9_./*?+\-][A-Za-z0-9_./*?+\- ]*")
NUMBER = re.compile(r"-?(0|[1-9][0-9]*)")
REFUSED = {"&": "an anchor", "*": "an alias", "!": "a tag", "|": "a block scalar", ">": "a block scalar",
           "%": "a directive", "@": "a reserved character", "`": "a reserved character"}


@dataclass
class Node:
    value: object
    line: int


class Refused(Exception):
    def __init__(self, line, why):
        super().__init__(why)
        self.line, self.why = line, why


def without_comment(text):
    """The line up to a comment (a # at its start or after white space), outside quotes."""
    quote = None
    for index, char in enumerate(text):
        if quote:
            if char == quote:
                quote = None
        elif char in "'\"":
            quote = char
        elif char == "#" and (index == 0 or text[index - 1] in " \t"):
            return text[:index]
    return text


def scalar(text, line):
    text = text.strip()
    if not text:
        raise Refused(line, "a value is missing")
    if text[0] in "'\"":
        if len(text) < 2 or text[-1] != text[0] or text[0] in text[1:-1]:
            raise Refused(line, f"the quoted text {text} is not closed (or holds its own quote)")
        return text[1:-1]
    if text[0] in REFUSED:
        raise Refused(line, f"{REFUSED[text[0]]} ({text[0]}) is more YAML than a submissions.yaml holds")
    if NUMBER.fullmatch(text):
        return int(text)
    if not PLAIN.fullmatch(text) or ": " in text or text.endswith(":"):
        raise Refused(line, f"{text!r} is not a plain word, a quoted text or a whole number")
    return text.rstrip()


def split_flow(text, line):
    """The items of a flow collection's inside, split at the commas outside
    quotes and brackets."""
    items, depth, quote, start = [], 0, None, 0
    for index, char in enumerate(text):
        if quote:
            quote = None if char == quote else quote
        elif char in "'\"":
            quote = char
        elif char in "[{":
            depth += 1
        elif char in "]}":
            depth -= 1
        elif char == "," and depth == 0:
            items.append(text[start:index])
            start = index + 1
    last = text[start:]
    if last.strip() or items:
        items.append(last)
    if any(not item.strip() for item in items):
        raise Refused(line, "an empty item in a flow collection")
    return items


def key_and_rest(text, line):
    """(key, the text after its colon) of `key: value`, or None when text is no mapping entry."""
    if text[:1] in "'\"":
        end = text.find(text[0], 1)
        if end < 0:
            raise Refused(line, "a quoted key is not closed")
        key, rest = text[1:end], text[end + 1:]
        if not (rest.startswith(":") and (len(rest) == 1 or rest[1] == " ")):
            return None
        return key, rest[1:]
    match = re.match(r"([^:{}\[\],]*?):( |$)", text)
    if not match:
        return None
    return scalar(match.group(1), line), text[match.end():]


def flow_value(text, line):
    text = text.strip()
    if text.startswith("["):
        if not text.endswith("]"):
            raise Refused(line, "a flow sequence [ ... ] does not end on its line")
        return Node([flow_value(item, line) for item in split_flow(text[1:-1], line)], line)
    if text.startswith("{"):
        if not text.endswith("}"):
            raise Refused(line, "a flow mapping { ... } does not end on its line")
        mapping = {}
        for item in split_flow(text[1:-1], line):
            entry = key_and_rest(item.strip(), line)
            if entry is None:
                raise Refused(line, f"{item.strip()!r} in a flow mapping is not key: value")
            add(mapping, entry[0], flow_value(entry[1], line), line)
        return Node(mapping, line)
    return Node(scalar(text, line), line)


def add(mapping, key, node, line):
    if not isinstance(key, (str, int)) or key == "":
        raise Refused(line, "a key is empty")
    if key in mapping:
        raise Refused(line, f"the key {key} is given twice (first on line {mapping[key].line})")
    mapping[key] = node


def lines_of(text):
    """(line number, indent, content) of every line that holds anything."""
    for number, raw in enumerate(text.split("\n"), 1):
        body = without_comment(raw.rstrip("\r")).rstrip()
        if not body.strip():
            continue
        stripped = body.lstrip(" ")
        if stripped.startswith("\t"):
            raise Refused(number, "a tab in the indentation (YAML indents with spaces)")
        if stripped in ("---", "...") or stripped.startswith("--- "):
            raise Refused(number, "a document marker: a submissions.yaml is one mapping")
        yield number, len(body) - len(stripped), stripped


def block(entries, index, indent):
    """The block collection whose entries sit at indent, from entries[index]: (Node, next index)."""
    line = entries[index][0]
    if entries[index][2].startswith("- ") or entries[index][2] == "-":
        items = []
        while index < len(entries) and entries[index][1] == indent and entries[index][2][:1] == "-":
            number, _, content = entries[index]
            if content != "-" and not content.startswith("- "):
                raise Refused(number, "a sequence item is - and a value")
            items.append(flow_value(content[1:], number))
            index += 1
        return Node(items, line), index
    mapping = {}
    while index < len(entries) and entries[index][1] == indent:
        number, _, content = entries[index]
        entry = key_and_rest(content, number)
        if entry is None:
            raise Refused(number, f"{content!r} is not key: value")
        key, rest = entry
        index += 1
        if rest.strip():
            add(mapping, key, flow_value(rest, number), number)
        elif index < len(entries) and entries[index][1] > indent:
            node, index = block(entries, index, entries[index][1])
            add(mapping, key, Node(node.value, number), number)
        elif index < len(entries) and entries[index][1] == indent and entries[index][2][:1] == "-":
            node, index = block(entries, index, indent)
            add(mapping, key, Node(node.value, number), number)
        else:
            raise Refused(number, f"the key {key} has no value")
    return Node(mapping, line), index


def parse(text):
    """The document's top Node (a mapping; an empty file is an empty one); Refused on what it does not read."""
    entries = list(lines_of(text))
    if not entries:
        return Node({}, 1)
    if entries[0][1] != 0:
        raise Refused(entries[0][0], "the first entry is indented")
    node, index = block(entries, 0, 0)
    if not isinstance(node.value, dict):
        raise Refused(entries[0][0], "the file is not a mapping of submissions")
    if index < len(entries):
        number, indent, _ = entries[index]
        raise Refused(number, f"the indentation ({indent} spaces) matches no entry above it")
    return node


def read(path):
    """The top Node of the file at path; Usage, naming the file and the line, when it cannot be read."""
    try:
        with open(path, encoding="utf-8") as file:
            text = file.read()
    except (OSError, UnicodeDecodeError) as error:
        raise Usage(f"cannot read {shown(path)}: {getattr(error, 'strerror', None) or error}")
    try:
        return parse(text)
    except Refused as refused:
        raise Usage(f"{shown(path)} line {refused.line}: {refused.why}")
