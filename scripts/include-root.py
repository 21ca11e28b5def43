#!/usr/bin/env python3
"""Writes every include of a header under src/ from the one include root:
#include "AppContext.h" becomes #include "core/AppContext.h". A bare name is
looked up beside the including file first, then by its file name anywhere
under src/; a path that no longer exists (a file moved to another folder) is
looked up by its file name as well. Headers of the tests' own folders stay as
they are. Run from the top of the work tree on the files given, or on all of
src, tests, bench and tools."""

import os
import re
import sys
from collections import defaultdict

ROOT = os.getcwd()
SRC = os.path.join(ROOT, "src")
INCLUDE = re.compile(r'^(\s*#\s*include\s+")([^"]+)(".*)$')

by_name = defaultdict(list)
for folder, _, names in os.walk(SRC):
    for n in names:
        if n.endswith(".h"):
            by_name[n].append(os.path.relpath(os.path.join(folder, n), SRC))


def resolve(path, included):
    if os.path.isfile(os.path.join(SRC, included)):
        return included
    here = os.path.join(os.path.dirname(path), included)
    if os.path.isfile(here) and os.path.abspath(here).startswith(SRC + os.sep):
        return os.path.relpath(os.path.abspath(here), SRC)
    if os.path.isfile(here):
        return None  # a header of the tests' own folder
    candidates = by_name.get(os.path.basename(included), [])
    if len(candidates) == 1:
        return candidates[0]
    if len(candidates) > 1:
        print(f"{path}: {included} is ambiguous: {candidates}", file=sys.stderr)
    return None


def rewrite(path):
    with open(path, encoding="utf-8") as f:
        lines = f.read().split("\n")
    changed = False
    for i, line in enumerate(lines):
        m = INCLUDE.match(line)
        if not m or m.group(2).endswith(".moc"):
            continue
        target = resolve(path, m.group(2))
        if target and target != m.group(2):
            lines[i] = m.group(1) + target + m.group(3)
            changed = True
    if changed:
        with open(path, "w", encoding="utf-8") as f:
            f.write("\n".join(lines))
    return changed


def files(args):
    if args:
        yield from args
        return
    for top in ("src", "tests", "bench", "tools"):
        for folder, _, names in os.walk(os.path.join(ROOT, top)):
            for n in names:
                if n.endswith((".h", ".cpp")):
                    yield os.path.relpath(os.path.join(folder, n), ROOT)


for p in files(sys.argv[1:]):
    if rewrite(p):
        print("rewrote", p)
