#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""Checks the shape of the sources a newcomer has to read:

- no include cycle between files (a header and its .cpp count as one unit);
- no source file over 650 lines (test fixtures aside);
- no class with more than 30 public functions;
- no class over 650 lines, counted over its declaration and every member function defined
  in any file (a class continued in another file is still one class: the bound asks for a
  new class, not a new file);
- no function over 80 lines, unless it is a table of data (its body is marked
  "// table" on the line of its opening brace);
- every source file starts with its licence's SPDX line.

  scripts/structure-check.py [ROOT]   exit status 1 names every breach.
"""
import os
import re
import sys

MAX_FILE_LINES = 650
MAX_PUBLIC_FUNCTIONS = 30
MAX_FUNCTION_LINES = 80
MAX_CLASS_LINES = 650
FOLDERS = ("src", "tests", "tools", "bench", "fuzz")
SPDX_LINE = "// SPDX-License-Identifier: GPL-3.0-or-later"

root = os.path.abspath(sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), ".."))
problems = []


def sources():
    for folder in FOLDERS:
        for base, _, files in os.walk(os.path.join(root, folder)):
            if "fixtures" in base.split(os.sep):
                continue
            for name in sorted(files):
                if name.endswith((".h", ".cpp")):
                    yield os.path.join(base, name)


def strip_comments_and_strings(text):
    """The code with comments, string and character literals blanked (lines kept)."""
    out = []
    i, n = 0, len(text)
    while i < n:
        c = text[i]
        if text.startswith("//", i):
            j = text.find("\n", i)
            j = n if j < 0 else j
            out.append(" " * (j - i))
            i = j
        elif text.startswith("/*", i):
            j = text.find("*/", i + 2)
            j = n if j < 0 else j + 2
            out.append("".join(ch if ch == "\n" else " " for ch in text[i:j]))
            i = j
        elif text.startswith('R"', i):
            m = re.match(r'R"([^(\s]*)\(', text[i:])
            if not m:
                out.append(c)
                i += 1
                continue
            end = ")" + m.group(1) + '"'
            j = text.find(end, i + m.end())
            j = n if j < 0 else j + len(end)
            out.append("".join(ch if ch == "\n" else " " for ch in text[i:j]))
            i = j
        elif c in "\"'":
            j = i + 1
            while j < n and text[j] != c and text[j] != "\n":
                j += 2 if text[j] == "\\" else 1
            j = min(j + 1, n)
            out.append(c + " " * (j - i - 2) + c if j - i >= 2 else c)
            i = j
        else:
            out.append(c)
            i += 1
    return "".join(out)


def unit(path):
    return os.path.splitext(path)[0]


# --- includes --------------------------------------------------------------------------------
edges = {}
paths = list(sources())
for path in paths:
    rel = os.path.relpath(path, root)
    with open(path, encoding="utf-8") as f:
        text = f.read()
    lines = text.count("\n") + 1
    if lines > MAX_FILE_LINES:
        problems.append(f"{rel}: {lines} lines (at most {MAX_FILE_LINES})")
    if not text.startswith(SPDX_LINE + "\n"):
        problems.append(f"{rel}: does not start with \"{SPDX_LINE}\"")
    here = unit(rel)
    for include in re.findall(r'^#include "([^"]+)"', text, re.M):
        for base in ("src", os.path.dirname(rel), "tests", "."):
            candidate = os.path.normpath(os.path.join(base, include))
            if os.path.exists(os.path.join(root, candidate)):
                target = unit(candidate)
                if target != here:
                    edges.setdefault(here, set()).add(target)
                break

# Tarjan's strongly connected components: any with more than one unit is a cycle.
index, low, stack, on_stack, counter = {}, {}, [], set(), [0]
sys.setrecursionlimit(10000)


def visit(v):
    index[v] = low[v] = counter[0]
    counter[0] += 1
    stack.append(v)
    on_stack.add(v)
    for w in edges.get(v, ()):
        if w not in index:
            visit(w)
            low[v] = min(low[v], low[w])
        elif w in on_stack:
            low[v] = min(low[v], index[w])
    if low[v] == index[v]:
        component = []
        while True:
            w = stack.pop()
            on_stack.discard(w)
            component.append(w)
            if w == v:
                break
        if len(component) > 1:
            problems.append("include cycle: " + " -> ".join(sorted(component)))


for v in list(edges):
    if v not in index:
        visit(v)

# --- classes and functions -------------------------------------------------------------------
class_lines = {}  # class name -> lines of its declarations and member definitions
member_lines = []  # (class, lines) of every member function defined in src/
for path in paths:
    rel = os.path.relpath(path, root)
    with open(path, encoding="utf-8") as f:
        raw = f.read()
    code = strip_comments_and_strings(raw)
    raw_lines = raw.split("\n")

    # Public functions of each class declared here: declarations at the class's own depth in a
    # public section (signals and slots sections aside).
    for m in re.finditer(r"^\s*(class|struct)\s+(\w+)[^;{(]*\{", code, re.M):
        kind, name = m.group(1), m.group(2)
        depth, i = 1, m.end()
        access = "public" if kind == "struct" else "private"
        count = 0
        statement = ""
        while i < len(code) and depth > 0:
            c = code[i]
            if c == "{":
                if depth == 1 and access == "public" and "(" in statement and not statement.strip().startswith(("using", "friend")):
                    count += 1
                    statement = ""
                depth += 1
            elif c == "}":
                depth -= 1
                if depth == 1:
                    statement = ""
            elif depth == 1:
                if c == ";":
                    s = statement.strip()
                    if access == "public" and "(" in s and not s.startswith(("using", "friend", "Q_")) and "operator" not in s:
                        count += 1
                    statement = ""
                else:
                    statement += c
                    am = re.search(r"\b(public|private|protected|signals|Q_SIGNALS|public slots|private slots)\s*:\s*$", statement)
                    if am and not statement.rstrip().endswith("::"):
                        word = am.group(1)
                        access = "public" if word == "public" else "other"
                        statement = ""
            i += 1
        end = code.count("\n", 0, i) + 1
        start_line = code.count("\n", 0, m.start()) + 1
        if path.startswith(os.path.join(root, "src")):
            class_lines[name] = class_lines.get(name, 0) + end - start_line + 1
        if count > MAX_PUBLIC_FUNCTIONS:
            problems.append(f"{rel}: {kind} {name} has {count} public functions (at most {MAX_PUBLIC_FUNCTIONS})")

    # Functions: a body that opens after a closing parenthesis (with qualifiers and an
    # initialiser list between), at namespace depth; lambdas inside are part of it.
    if not path.endswith(".cpp"):
        continue
    depth = 0
    members = []  # (class, lines) of the member functions defined here
    scopes = []  # for each open brace: whether it opened a function
    pending = ""
    line = 1
    start = None
    for i, c in enumerate(code):
        if c == "\n":
            line += 1
        if c == "{":
            inside = any(scopes)
            opens = not inside and re.search(r"\)\s*(const|override|noexcept|mutable|final|->[^;{]*|:[^;{]*|\s)*$", pending) is not None \
                and not re.search(r"\b(namespace|class|struct|enum)\b[^;{]*$", pending)
            scopes.append(opens)
            if opens:
                start = line
                name = re.search(r"([\w:~]+)\s*\([^;]*$", pending)
                fname = name.group(1) if name else "?"
                table = "// table" in raw_lines[line - 1]
            pending = ""
        elif c == "}":
            if scopes:
                opened = scopes.pop()
                if opened:
                    length = line - start + 1
                    if length > MAX_FUNCTION_LINES and not table:
                        problems.append(f"{rel}:{start}: {fname} is {length} lines (at most {MAX_FUNCTION_LINES})")
                    if "::" in fname and rel.startswith("src" + os.sep):
                        members.append((fname.split("::")[-2], length))
            pending = ""
        elif c == ";":
            pending = ""
        else:
            pending += c

    for owner, length in members:
        member_lines.append((owner, length))

# Member functions count towards the classes declared in src/ (a namespace's functions do not).
for owner, length in member_lines:
    if owner in class_lines:
        class_lines[owner] += length
for name, lines in sorted(class_lines.items()):
    if lines > MAX_CLASS_LINES:
        problems.append(f"class {name}: {lines} lines over its files (at most {MAX_CLASS_LINES})")

for problem in problems:
    print("structure: " + problem, file=sys.stderr)
sys.exit(1 if problems else 0)
