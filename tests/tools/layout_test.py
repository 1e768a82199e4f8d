#!/usr/bin/env python3
"""The workbench's rooms import only downwards: each module of
tools/workbench/ may import from its own room and the rooms below it, in
the order of doc/developing.md's map (the base, run/, testset/, judge/,
report/, then the commands' rooms), and no command's room imports another's.
  layout_test.py SOURCE_DIR"""

import ast
import os
import sys

ROOT = os.path.join(os.path.abspath(sys.argv[1]), "tools", "workbench")
LEVELS = {"": 0, "run": 1, "testset": 2, "judge": 3, "report": 4}
COMMANDS = ("check_tests", "stress", "make_set", "package")
# Top-level modules that stand on run/: the solver contract runs through the engine.
ABOVE_RUN = {"solvers": 1}


def module_of(path):
    parts = os.path.relpath(path, ROOT)[:-len(".py")].split(os.sep)
    return parts[:-1] if parts[-1] == "__init__" else parts, parts[-1] == "__init__"


def room_of(parts):
    """(room, level) of a module's dotted parts below workbench."""
    if len(parts) == 1 and parts[0] not in LEVELS and parts[0] not in COMMANDS:
        return "", ABOVE_RUN.get(parts[0], 0)
    room = parts[0] if parts else ""
    return room, LEVELS.get(room, 5)


def imported(tree, parts, is_package):
    """The dotted parts of every workbench module a module imports."""
    package = parts if is_package else parts[:-1]
    for node in ast.walk(tree):
        if isinstance(node, ast.ImportFrom) and node.level:
            base = package[:len(package) - (node.level - 1)] + (node.module.split(".") if node.module else [])
            for alias in node.names:
                whole = base + [alias.name]
                exists = os.path.exists(os.path.join(ROOT, *whole) + ".py") or \
                    os.path.isdir(os.path.join(ROOT, *whole))
                yield whole if exists else base
        elif isinstance(node, (ast.Import, ast.ImportFrom)):
            names = [node.module] if isinstance(node, ast.ImportFrom) else [a.name for a in node.names]
            for name in names:
                if name and name.split(".")[0] == "workbench":
                    yield name.split(".")[1:]


def main():
    failures = []
    for folder, _, files in os.walk(ROOT):
        for name in sorted(files):
            if not name.endswith(".py"):
                continue
            path = os.path.join(folder, name)
            parts, is_package = module_of(path)
            room, level = room_of(parts)
            with open(path, encoding="utf-8") as file:
                tree = ast.parse(file.read(), path)
            for target in imported(tree, parts, is_package):
                if not target:
                    continue
                their_room, their_level = room_of(target)
                where = f"{'.'.join(parts) or 'workbench'} imports {'.'.join(target)}"
                if room in COMMANDS and their_room in COMMANDS and their_room != room:
                    failures.append(f"{where}: one command's room imports another's")
                elif their_room != room and their_level > level:
                    failures.append(f"{where}: a room imports one above it")
    for failure in failures:
        print(failure)
    print("FAIL" if failures else "PASS")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
