"""What the tests of the drawn outputs share: whether the native renderer draws yet, and a PNG
reader small enough to trust."""

import struct
import zlib

import pytest

import kovec
import metafile_bytes


def _renders():
    try:
        kovec.open(metafile_bytes.shapes()).to_pixels(size=8)
        return True
    except kovec.Error:
        return False


RENDERS = _renders()
needs_renderer = pytest.mark.skipif(not RENDERS, reason="the native renderer draws nothing yet")
without_renderer = pytest.mark.skipif(RENDERS, reason="the native renderer draws")


def read_png(data):
    """(width, height, rows of RGBA bytes) of an 8-bit RGBA PNG, its filters undone."""
    assert data[:8] == b"\x89PNG\r\n\x1a\n", "not a PNG signature"
    at, idat, width = 8, b"", None
    while at < len(data):
        length, kind = struct.unpack(">I4s", data[at:at + 8])
        body = data[at + 8:at + 8 + length]
        if kind == b"IHDR":
            width, height, depth, colour = struct.unpack(">IIBB", body[:10])
            assert (depth, colour) == (8, 6), "not 8-bit RGBA"
        elif kind == b"IDAT":
            idat += body
        at += 12 + length
    raw = zlib.decompress(idat)
    stride = 4 * width
    rows, previous = [], bytearray(stride)
    for y in range(height):
        kind, line = raw[y * (stride + 1)], bytearray(raw[y * (stride + 1) + 1:(y + 1) * (stride + 1)])
        for i in range(stride):
            left = line[i - 4] if i >= 4 else 0
            up, corner = previous[i], previous[i - 4] if i >= 4 else 0
            if kind == 1:
                line[i] = (line[i] + left) & 255
            elif kind == 2:
                line[i] = (line[i] + up) & 255
            elif kind == 3:
                line[i] = (line[i] + (left + up) // 2) & 255
            elif kind == 4:
                p = left + up - corner
                pa, pb, pc = abs(p - left), abs(p - up), abs(p - corner)
                line[i] = (line[i] + (left if pa <= pb and pa <= pc else up if pb <= pc else corner)) & 255
        rows.append(bytes(line))
        previous = line
    return width, height, rows
