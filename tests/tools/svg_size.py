"""Compares each SVG of a batch with the metafile it came from: at most twice the metafile's
bytes, not counting the PNG data addresses of its images. A file that the import still fills
with pieces or cuts into characters may be over that bound by as much as the baseline beside
this script records for it (tab-separated name and ratio), and no more: a file over the bound
and not in the baseline, or over its recorded ratio by more than 5 %, fails. Prints the largest
ratios; exits 1 on a failure or when no SVG was made at all."""
import os
import re
import sys

IMAGE = re.compile(rb"data:image/png;base64,[A-Za-z0-9+/=]*")
BOUND = 2.0


def read_baseline(path):
    allowed = {}
    if os.path.exists(path):
        with open(path) as f:
            for line in f:
                if line.startswith("#") or not line.strip():
                    continue
                name, ratio = line.rstrip("\n").split("\t")
                allowed[name] = float(ratio)
    return allowed


def main(corpus, converted, baseline):
    allowed = read_baseline(baseline)
    rows = []
    for name in sorted(os.listdir(corpus)):
        stem, _ = os.path.splitext(name)
        svg = None
        for candidate in (stem + ".svg", name + ".svg"):
            if os.path.exists(os.path.join(converted, candidate)):
                svg = os.path.join(converted, candidate)
        if svg is None:
            continue
        with open(svg, "rb") as f:
            text = f.read()
        images = sum(len(m) for m in IMAGE.findall(text))
        metafile = os.path.getsize(os.path.join(corpus, name))
        rows.append(((len(text) - images) / max(1, metafile), name, len(text), images, metafile))
    if not rows:
        print("no SVG was made")
        return 1
    rows.sort(reverse=True)
    print("%d SVGs, %d within twice their metafile; the largest (images aside):"
          % (len(rows), sum(r[0] <= BOUND for r in rows)))
    for ratio, name, size, images, metafile in rows[:5]:
        print("  %.2f  %s: %d bytes, %d of them images, from %d" % (ratio, name, size, images, metafile))
    failed = False
    for ratio, name, size, images, metafile in rows:
        if ratio <= BOUND:
            continue
        if name not in allowed:
            print("over twice its metafile: %s (%.2f)" % (name, ratio))
            failed = True
        elif ratio > allowed[name] * 1.05:
            print("larger than its baseline: %s (%.2f, baseline %.2f)" % (name, ratio, allowed[name]))
            failed = True
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1], sys.argv[2], sys.argv[3]))
