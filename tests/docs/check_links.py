#!/usr/bin/env python3
"""Checks that every relative link in README.md and doc/ resolves: the file
or folder it names exists in the source tree, and its #anchor, if any, is a
heading of that Markdown file as the hosting site names it.

    check_links.py SOURCE_DIR [GUIDE...]
"""

import pathlib
import re
import sys
import urllib.parse

# No bytecode cache: the tests leave the source tree as it was.
sys.dont_write_bytecode = True
sys.path.insert(0, str(pathlib.Path(__file__).resolve().parent))
import markdown_blocks  # noqa: E402


def broken_links(path, source, anchors_of):
    """What is wrong with each relative link of one guide."""
    problems = []
    for line, target in markdown_blocks.inline_links(path):
        if re.match(r"^[a-zA-Z][a-zA-Z0-9+.-]*:", target) or target.startswith("//"):
            continue  # another site: not ours to check
        file_part, _, anchor = target.partition("#")
        file_part = urllib.parse.unquote(file_part)
        linked = path if not file_part else (path.parent / file_part).resolve()
        where = f"{path.relative_to(source) if path.is_relative_to(source) else path}:{line}"
        if not linked.exists():
            problems.append(f"{where}: {target}: no such file")
            continue
        if not linked.is_relative_to(source):
            problems.append(f"{where}: {target}: outside the source tree")
            continue
        if anchor:
            if linked.suffix != ".md" or linked.is_dir():
                problems.append(f"{where}: {target}: an anchor into a file that is not Markdown")
            elif urllib.parse.unquote(anchor) not in anchors_of(linked):
                problems.append(f"{where}: {target}: {linked.name} has no heading with the anchor #{anchor}")
    return problems


def main(argv):
    if len(argv) < 2:
        sys.exit("usage: check_links.py SOURCE_DIR [GUIDE...]")
    source = pathlib.Path(argv[1]).resolve()
    paths = [pathlib.Path(p).resolve() for p in argv[2:]] or markdown_blocks.guides(source)
    cache = {}

    def anchors_of(linked):
        if linked not in cache:
            cache[linked] = markdown_blocks.heading_anchors(linked)
        return cache[linked]

    problems = []
    count = 0
    for path in paths:
        count += len(markdown_blocks.inline_links(path))
        problems += broken_links(path, source, anchors_of)
    for problem in problems:
        print(f"FAIL {problem}")
    print(f"{count} links in {len(paths)} files, {len(problems)} broken")
    if count == 0:
        print("no link found at all: the guides or this reader are broken")
        return 1
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
