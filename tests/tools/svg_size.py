"""Compares each SVG of a batch with the metafile it came from: at most twice the metafile's
bytes, not counting the PNG data addresses of its images. Prints the largest ratios; exits 1
when a file is over the bound or no SVG was made at all."""
import os
import re
import sys

IMAGE = re.compile(rb"data:image/png;base64,[A-Za-z0-9+/=]*")


def main(corpus, converted):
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
    over = [r for r in rows if r[0] > 2.0]
    print("%d SVGs; the largest against their metafiles (images aside):" % len(rows))
    for ratio, name, size, images, metafile in rows[:5]:
        print("  %.2f  %s: %d bytes, %d of them images, from %d" % (ratio, name, size, images, metafile))
    for ratio, name, size, images, metafile in over:
        print("over twice its metafile: %s (%.2f)" % (name, ratio))
    return 1 if over else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1], sys.argv[2]))
