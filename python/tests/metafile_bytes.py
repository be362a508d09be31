"""Small Windows metafiles built record by record, for the tests."""

import struct

LINETO = 0x0213
MOVETO = 0x0214
RECTANGLE = 0x041B
ELLIPSE = 0x0418
SETWINDOWORG = 0x020B
SETWINDOWEXT = 0x020C


def record(function, *params):
    """One record: its size in 16-bit words, its function, its 16-bit parameters."""
    return struct.pack(f"<IH{len(params)}h", 3 + len(params), function, *params)


def windows_metafile(body, placeable=(0, 0, 1000, 1000)):
    """A Windows metafile of the records in body (bytes), after a placeable header with that box
    unless placeable is None, with its end record."""
    body = bytes(body) + record(0)
    words = (18 + len(body)) // 2
    header = struct.pack("<HHHIHIH", 1, 9, 0x300, words, 8, 16, 0)  # room for 8 objects
    if placeable is None:
        return header + body
    left, top, right, bottom = placeable
    head = struct.pack("<IHhhhhHI", 0x9AC6CDD7, 0, left, top, right, bottom, 1440, 0)
    checksum = 0
    for (word,) in struct.iter_unpack("<H", head):
        checksum ^= word
    return head + struct.pack("<H", checksum) + header + body


def shapes():
    """A window, a rectangle, an ellipse and a line: a few objects of three kinds."""
    return windows_metafile(
        record(SETWINDOWORG, 0, 0) + record(SETWINDOWEXT, 1000, 1000) +
        record(RECTANGLE, 600, 600, 100, 100) + record(ELLIPSE, 900, 900, 500, 500) +
        record(MOVETO, 50, 50) + record(LINETO, 950, 950))


def many_lines(total_bytes):
    """A metafile of about total_bytes, nearly all of it LINETO records back and forth."""
    pair = record(LINETO, 100, 900) + record(LINETO, 900, 100)
    count = max(1, total_bytes // len(pair))
    return windows_metafile(record(SETWINDOWORG, 0, 0) + record(SETWINDOWEXT, 1000, 1000) +
                            record(MOVETO, 100, 100) + pair * count)
