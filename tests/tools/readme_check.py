#!/usr/bin/python3
"""README.md read as CommonMark (markdown-it) renders it: every code fence closes where it should,
so that no heading, table or paragraph ends up inside a fence; the copies of the programs' --help
are their own; every image `make demo` writes is named; VEC_OK's value is the header's.

Arguments: README.md, kovec-render's --help output, kovec-view's --help output, scripts/demo,
include/kovec.h."""
import re
import sys

from markdown_it import MarkdownIt

readme_path, render_help_path, view_help_path, demo_path, header_path = sys.argv[1:6]
text = open(readme_path, encoding="utf-8").read()
lines = text.split("\n")
tokens = MarkdownIt("commonmark").parse(text)
failures = []

# Every fence closes where its writer meant it to: where the next line that starts with
# backticks stands (the way a writer pairs them). A line with text after its backticks opens a
# fence but closes none under CommonMark, and the fence then swallows what follows it.
marker = re.compile(r"^ {0,3}(`{3,}|~{3,})")
meant = []
opened = None
for number, line in enumerate(lines):
    if marker.match(line):
        if opened is None:
            opened = number
        else:
            meant.append((opened, number))
            opened = None
if opened is not None:
    failures.append(f"the fence opened on line {opened + 1} is never closed")
parsed = {t.map[0]: t.map[1] - 1 for t in tokens if t.type == "fence"}
for start, end in meant:
    if parsed.get(start) != end:
        failures.append(
            f"the fence of lines {start + 1} to {end + 1} is not one under CommonMark "
            f"(line {end + 1}: '{lines[end]}'; CommonMark's fence there: "
            f"{'lines %d to %d' % (start + 1, parsed[start] + 1) if start in parsed else 'none'})")

# Every line that reads as a heading in the source is a heading of the rendered page.
rendered_headings = {
    tokens[i + 1].content for i, t in enumerate(tokens) if t.type == "heading_open"
}
in_fence = False
for number, line in enumerate(lines, 1):
    if marker.match(line):
        in_fence = not in_fence
        continue
    match = re.match(r"^(#{1,6}) (.*)$", line)
    if match and not in_fence and match.group(2).strip() not in rendered_headings:
        failures.append(f"line {number} '{line}' is no heading once rendered")

# The copies of the help: a fence whose text is each program's --help, line for line.
fences = [t.content for t in tokens if t.type == "fence"]
for program, path in (("kovec-render", render_help_path), ("kovec-view", view_help_path)):
    help_text = open(path, encoding="utf-8").read().replace("\r", "")
    if not help_text.startswith("usage: " + program):
        failures.append(f"{program} --help printed: {help_text[:200]!r}")
        continue
    copies = [f for f in fences if f.startswith("usage: " + program)]
    if not copies:
        failures.append(f"no copy of {program} --help in the README")
    for copy in copies:
        if copy.rstrip("\n") != help_text.rstrip("\n"):
            failures.append(f"the README's copy of {program} --help is not what it prints:\n"
                            f"{copy}\n--- it prints ---\n{help_text}")

# The images the demo writes: the names it lists at its end.
demo = open(demo_path, encoding="utf-8").read()
listed = re.search(r"for f in (.*?); do", demo, re.S)
if not listed:
    failures.append("scripts/demo lists no outputs")
else:
    for name in listed.group(1).replace("\\\n", " ").split():
        if f"`{name}`" not in text:
            failures.append(f"the README does not name {name}, which make demo writes")

# VEC_OK's value, as the header defines it.
value = re.search(r"#define VEC_OK (\S+)", open(header_path, encoding="utf-8").read()).group(1)
if not re.search(r"`VEC_OK`, which is " + re.escape(value) + r"\b", text):
    failures.append(f"the README does not say that VEC_OK is {value}")

for failure in failures:
    print("readme: " + failure, file=sys.stderr)
if failures:
    sys.exit(1)
print(f"readme: {sum(t.type == 'fence' for t in tokens)} fences closed, both helps as printed, "
      f"the demo's images named, VEC_OK is {value}")
