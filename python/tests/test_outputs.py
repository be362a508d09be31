"""What a drawing becomes: SVG, pixels shared through the buffer protocol, PNG and PDF, at the
sizes and on the backgrounds a caller asks for."""

import ctypes
import re
import struct

import pytest

import kovec
import metafile_bytes as mb
from png_reading import png_chunks, read_png


def wide():
    """A 2:1 picture: a red rectangle outlined in black in its left half."""
    pen = mb.record(0x02FA, 0, 1, 0, 0, 0)  # CREATEPENINDIRECT: solid, black
    brush = mb.record(0x02FC, 0, 0x00FF, 0, 0)  # CREATEBRUSHINDIRECT: solid, red
    return mb.windows_metafile(
        pen + brush + mb.record(0x012D, 0) + mb.record(0x012D, 1) +
        mb.record(mb.SETWINDOWEXT, 500, 1000) + mb.record(mb.RECTANGLE, 400, 400, 100, 100),
        placeable=(0, 0, 1000, 500))


def pixel(view, y, x):
    return bytes(view[y, x, c] for c in range(4))


def svg_size(svg):
    m = re.search(r'<svg [^>]*width="(\d+)" height="(\d+)"', svg)
    return int(m.group(1)), int(m.group(2))


@pytest.mark.parametrize("size, expected", [
    (None, (800, 400)),          # 800 along the longer side, the picture's shape
    (300, (300, 150)),
    (1, (1, 1)),                 # never below a pixel
    ((640, 480), (640, 480)),    # as given
    ([10, 20], (10, 20)),
])
def test_sizes(size, expected):
    assert svg_size(kovec.open(wide()).to_svg(size=size)) == expected


@pytest.mark.parametrize("size, error", [
    (0, ValueError), (-5, ValueError), (32768, ValueError), ((100, 0), ValueError),
    ((1, 2, 3), ValueError), (2.5, TypeError), ("800", TypeError), (True, TypeError),
])
def test_bad_sizes(size, error):
    d = kovec.open(wide())
    for output in (d.to_svg, d.to_png, d.to_pdf, d.to_pixels):
        with pytest.raises(error):
            output(size=size)


@pytest.mark.parametrize("background, fill", [
    ("white", "#ffffff"), ("black", "#000000"), ("#12aBcd", "#12abcd"), ("00ff00", "#00ff00"),
    ((1, 2, 3), "#010203"), (0x102030, "#102030"), (None, None), ("transparent", None),
])
def test_svg_background(background, fill):
    svg = kovec.open(wide()).to_svg(size=100, background=background)
    rects = re.findall(r'<rect [^>]*>', svg.split("</defs>")[1])
    if fill is None:
        assert not rects  # no background
    else:
        assert rects == [f'<rect x="0" y="0" width="100" height="50" fill="{fill}"/>']
    assert 'fill="#ff0000"' in svg  # the picture all the same


@pytest.mark.parametrize("background, error", [
    ("mauve", ValueError), ("#12345", ValueError), ((256, 0, 0), ValueError),
    (0x1000000, ValueError), ((1, 2), TypeError), (1.5, TypeError), (False, TypeError),
])
def test_bad_backgrounds(background, error):
    d = kovec.open(wide())
    for output in (d.to_svg, d.to_png, d.to_pixels):
        with pytest.raises(error):
            output(size=10, background=background)


def test_svg_draws_the_picture_fitted():
    svg = kovec.open(wide()).to_svg(size=200)
    assert svg.startswith("<?xml") and svg.rstrip().endswith("</svg>")
    # The red rectangle from (100, 100) to (400, 400) of 1000 x 500 units: 20 to 80 of 200.
    red = re.search(r'<path d="M([\d.]+) ([\d.]+)h([\d.]+)v([\d.]+)[^"]*" fill="#ff0000"', svg)
    assert red, svg
    x, y, w, h = (float(v) for v in red.groups())
    assert (round(x), round(y), round(w), round(h)) == (20, 20, 60, 60)


def test_pixels_are_shared_not_copied():
    view = kovec.open(wide()).to_pixels(size=(40, 20), background="white")
    assert (view.shape, view.format, view.readonly) == ((20, 40, 4), "B", False)
    image = view.obj
    assert (image.width, image.height, image.bytes_per_line) == (40, 20, 160)
    again = memoryview(image)
    address = ctypes.addressof(ctypes.c_char.from_buffer(view))
    assert ctypes.addressof(ctypes.c_char.from_buffer(again)) == address
    view[0, 0, 0] = 7
    assert again[0, 0, 0] == 7
    # A view outlives the drawing: the image is its own.
    del image, again
    assert pixel(view, 19, 39) == b"\xff\xff\xff\xff"


def test_pixels_show_the_picture():
    view = kovec.open(wide()).to_pixels(size=(200, 100), background="white", antialias=False)
    assert pixel(view, 50, 50) == b"\x00\x00\xff\xff"   # inside the red rectangle: B, G, R, A
    assert pixel(view, 50, 150) == b"\xff\xff\xff\xff"  # white beside it
    clear = kovec.open(wide()).to_pixels(size=(200, 100), background=None, antialias=False)
    assert pixel(clear, 50, 150) == b"\x00\x00\x00\x00"  # transparent without a background
    assert pixel(clear, 50, 50) == b"\x00\x00\xff\xff"


@pytest.mark.parametrize("background, outside", [("white", (255, 255, 255, 255)),
                                                 ((0, 0, 255), (0, 0, 255, 255)),
                                                 (None, (0, 0, 0, 0))])
def test_png(background, outside):
    data = kovec.open(wide()).to_png(size=200, background=background, antialias=False)
    width, height, rows = read_png(data)
    assert (width, height) == (200, 100)
    assert tuple(rows[50][4 * 50:4 * 51]) == (255, 0, 0, 255)
    assert tuple(rows[50][4 * 150:4 * 151]) == outside


@pytest.mark.parametrize("dpi, per_metre", [(96, 3780), (300, 11811)])
def test_png_records_its_resolution(dpi, per_metre):
    chunks = png_chunks(kovec.open(wide()).to_png(size=20, dpi=dpi))
    assert struct.unpack(">IIB", chunks[b"pHYs"]) == (per_metre, per_metre, 1)


@pytest.mark.parametrize("size, dpi, box", [
    ((300, 150), 72, b"0 0 300 150"), (800, 96, b"0 0 600 300"), (400, 192, b"0 0 150 75"),
])
def test_pdf(size, dpi, box):
    pdf = kovec.open(wide()).to_pdf(size=size, dpi=dpi)
    assert pdf.startswith(b"%PDF-") and pdf.rstrip().endswith(b"%%EOF")
    assert re.search(rb"/MediaBox\s*\[\s*" + box + rb"\s*\]", pdf), pdf[:2000]


@pytest.mark.parametrize("dpi, error", [(0, ValueError), ("96", TypeError), (True, TypeError)])
def test_bad_dpi(dpi, error):
    for output in (kovec.open(wide()).to_pdf, kovec.open(wide()).to_png):
        with pytest.raises(error):
            output(size=10, dpi=dpi)


def test_corpus_files_draw(corpus_files):
    for path in [f for f in corpus_files if "corrupt" not in f][::8]:
        d = kovec.open(path)
        width, height, _ = read_png(d.to_png(size=120))
        assert max(width, height) == 120
        assert d.to_pdf(size=120).startswith(b"%PDF-")
