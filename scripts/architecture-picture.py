#!/usr/bin/env python3
"""Draws the floors of the code from its include graph into docs/architecture.md.

A room is a folder of the code (library/link, console/core, tools/frontend, ...; a target's own
include/ and src/ folders belong to it). Room A stands on room B when a file of A includes a file of
B with #include "...". A room's floor is one above the highest room it stands on; floor 0 stands on
nothing of ours. The picture (a Mermaid graph, rooms grouped by floor) and the table of floors go
between the two marker lines of docs/architecture.md.

  scripts/architecture-picture.py           rewrites the picture
  scripts/architecture-picture.py --check   exits 1 when the page's picture is not the code's
"""
import os
import re
import sys
from collections import defaultdict

ROOT = os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))
PAGE = os.path.join(ROOT, "docs", "architecture.md")
BEGIN = "<!-- picture: scripts/architecture-picture.py writes from here -->"
END = "<!-- picture: to here -->"
CODE = ["library", "simulator", "facts", "model", "tools", "python/generator", "dotnet", "console"]
EXTENSIONS = (".h", ".inc", ".c", ".cpp")
INCLUDE = re.compile(r'^\s*#\s*include\s*"([^"]+)"', re.M)


def files():
    for top in CODE:
        for folder, subfolders, names in os.walk(os.path.join(ROOT, top)):
            subfolders[:] = sorted(d for d in subfolders if d != "tests")
            for name in sorted(names):
                if name.endswith(EXTENSIONS):
                    yield os.path.relpath(os.path.join(folder, name), ROOT).replace(os.sep, "/")


def room(path):
    parts = path.split("/")[:-1]
    for cut in ("include", "src"):
        if cut in parts:
            parts = parts[: parts.index(cut)]
    # Two levels name a room: library/link, console/qt (its base/, pages/ and results/ included).
    return "/".join(parts[:2]) if parts else "."


def graph():
    paths = list(files())
    known = set(paths)
    by_tail = defaultdict(list)
    for p in paths:
        segments = p.split("/")
        for i in range(len(segments)):
            by_tail["/".join(segments[i:])].append(p)
    rooms = {room(p) for p in paths}
    stands_on = defaultdict(set)
    for p in paths:
        with open(os.path.join(ROOT, p), encoding="utf-8", errors="replace") as f:
            text = f.read()
        for included in INCLUDE.findall(text):
            here = os.path.normpath(os.path.join(os.path.dirname(p), included)).replace(os.sep, "/")
            target = here if here in known else min(by_tail.get(included, []), key=len, default=None)
            if target and room(target) != room(p):
                stands_on[room(p)].add(room(target))
    return sorted(rooms), stands_on


def floors(rooms, stands_on):
    floor = {}

    def of(r, seen=()):
        if r not in floor:
            if r in seen:
                raise SystemExit(f"architecture-picture: {r} stands on itself through {' '.join(seen)}")
            floor[r] = 1 + max((of(b, seen + (r,)) for b in stands_on[r]), default=-1)
        return floor[r]

    for r in rooms:
        of(r)
    return floor


def picture():
    rooms, stands_on = graph()
    floor = floors(rooms, stands_on)
    ident = {r: "r_" + re.sub(r"\W", "_", r) for r in rooms}
    top = max(floor.values())
    lines = ["```mermaid", "flowchart BT"]
    for f in range(top + 1):
        lines.append(f'  subgraph floor{f}["floor {f}"]')
        lines += [f'    {ident[r]}["{r}"]' for r in rooms if floor[r] == f]
        lines.append("  end")
    for r in rooms:
        # Only the edges to the floor right below: the others follow from them or are long ways down.
        for b in sorted(stands_on[r]):
            lines.append(f"  {ident[r]} --> {ident[b]}" if floor[b] == floor[r] - 1 else f"  {ident[r]} -.-> {ident[b]}")
    lines += ["```", "", "| floor | room | stands on |", "|---|---|---|"]
    for r in sorted(rooms, key=lambda r: (floor[r], r)):
        lines.append(f"| {floor[r]} | `{r}` | {', '.join(f'`{b}`' for b in sorted(stands_on[r])) or '(nothing of ours)'} |")
    return "\n".join(lines) + "\n"


def main():
    with open(PAGE, encoding="utf-8") as f:
        page = f.read()
    if BEGIN not in page or END not in page:
        raise SystemExit(f"architecture-picture: {PAGE} lacks the marker lines")
    head, rest = page.split(BEGIN, 1)
    _, tail = rest.split(END, 1)
    wanted = head + BEGIN + "\n" + picture() + END + tail
    if "--check" in sys.argv[1:]:
        if wanted != page:
            print("architecture-picture: docs/architecture.md does not show the include graph as it is now; "
                  "run scripts/architecture-picture.py", file=sys.stderr)
            return 1
        return 0
    if wanted != page:
        with open(PAGE, "w", encoding="utf-8") as f:
            f.write(wanted)
    return 0


if __name__ == "__main__":
    sys.exit(main())
