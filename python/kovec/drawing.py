"""A metafile imported into a drawing, and what it becomes: SVG, pixels, PNG and PDF."""

import builtins
import collections
import collections.abc
import dataclasses
import mmap
import os
import stat

from . import _kovec
from .options import check_dpi, color_ref, pixel_size

FORMATS = {0: "unknown", 1: "wmf", 2: "placeable_wmf", 3: "emf"}
FRAMES = {0: "none", 1: "placeable", 2: "window", 3: "emf"}
KINDS = ("line", "text", "polygon", "elliptical", "spline",
         "path", "image", "clip", "placed_text", "gradient")


@dataclasses.dataclass(frozen=True)
class Report:
    """What the import found, as the library counts it."""

    format: str            # "wmf", "placeable_wmf" or "emf"
    records: int           # records read, the end record among them
    exact: int             # drawn or applied as the platform does
    approximated: int      # drawn with something the drawing model cannot keep
    passed_over: int       # nothing in the drawing model for them, or not known
    malformed: int         # of those, records whose contents do not fit inside them
    over_budget: int       # of those, records past the import's memory budget
    passed_over_types: tuple  # ((record type, count), ...), the most frequent first
    frame_kind: str        # "none", "placeable", "window" or "emf"
    frame: tuple           # (left, top, right, bottom) in the frame's own units
    view_width: float      # the frame's size in drawing units
    view_height: float

    @classmethod
    def _of(cls, native):
        d = dict(native)
        d["format"] = FORMATS.get(d["format"], str(d["format"]))
        d["frame_kind"] = FRAMES.get(d["frame_kind"], str(d["frame_kind"]))
        d["passed_over_types"] = tuple(tuple(t) for t in d["passed_over_types"])
        return cls(**d)

    def as_dict(self):
        return dataclasses.asdict(self)


class Object:
    """One object of a drawing: its place in the drawing order, its kind and its points."""

    __slots__ = ("_native", "index", "kind")

    def __init__(self, native, index, kind):
        self._native = native
        self.index = index
        self.kind = kind

    @property
    def points(self):
        """Its vertices in drawing coordinates, [(x, y, z), ...], in the order of its fields."""
        return self._native.object_points(self.index)

    def __repr__(self):
        return f"<kovec.Object {self.index}: {self.kind}>"


class Objects(collections.abc.Sequence):
    """The drawing's objects in drawing order; `counts()` gives how many of each kind."""

    def __init__(self, native):
        self._native = native  # not the Drawing: no cycle keeps the library's blocks alive
        self._kinds = tuple(KINDS[k] if 0 <= k < len(KINDS) else str(k) for k in native.kinds())

    def __len__(self):
        return len(self._kinds)

    def __getitem__(self, index):
        if isinstance(index, slice):
            return [self[i] for i in range(*index.indices(len(self)))]
        if index < 0:
            index += len(self)
        if not 0 <= index < len(self):
            raise IndexError("object index out of range")
        return Object(self._native, index, self._kinds[index])

    def counts(self):
        """{kind: how many}, in the order the kinds first appear."""
        return dict(collections.Counter(self._kinds))

    def __repr__(self):
        return f"<kovec.Objects {len(self)}: {self.counts()}>"


class Drawing:
    """A metafile imported into a drawing of the library (`kovec.open`)."""

    def __init__(self, native, source=None):
        self._native = native
        self.source = source  # the path it was read from, or None for bytes
        self.report = Report._of(native.report)
        self._objects = None

    @property
    def objects(self):
        if self._objects is None:
            self._objects = Objects(self._native)
        return self._objects

    @property
    def size(self):
        """The picture's (width, height) in drawing units, the shape outputs take by default."""
        return self.report.view_width, self.report.view_height

    @property
    def bounds(self):
        """((min x, min y, min z), (max x, max y, max z)) of the vertices."""
        b = self._native.bounds()
        return tuple(b[:3]), tuple(b[3:])

    def _pixels(self, size):
        return pixel_size(size, self.size)

    def to_svg(self, size=None, background="white"):
        """The SVG document (a str) of the picture fitted into size: n pixels along its longer
        side, the other as the picture's shape gives it (800 by default), or (width, height)
        with the picture fitted and centred. background None: no background rectangle."""
        width, height = self._pixels(size)
        fill, color = color_ref(background)
        return self._native.svg(width, height, fill, color)

    def to_pixels(self, size=None, background=None, antialias=True):
        """The picture drawn into an image, as a writable memoryview of shape (height, width, 4):
        premultiplied B, G, R, A bytes, top row first, shared with the image (no copy; its .obj
        is the image, with width, height and bytes_per_line). background None: transparent."""
        width, height = self._pixels(size)
        fill, color = color_ref(background)
        return memoryview(self._native.pixels(width, height, fill, color, bool(antialias)))

    def to_png(self, size=None, background="white", antialias=True, dpi=96):
        """The picture as a PNG file's bytes (background None: transparent), recording dpi
        pixels to the inch; RGB where every pixel is opaque, else RGBA."""
        width, height = self._pixels(size)
        fill, color = color_ref(background)
        return self._native.png(width, height, fill, color, bool(antialias),
                                round(check_dpi(dpi)))

    def to_pdf(self, size=None, background="white", antialias=True, dpi=96):
        """One PDF page holding the picture, as bytes: the picture of size pixels (as to_png's),
        dpi of them to the inch, so 72/dpi points each (800 pixels: 600 points by default).
        Vectors and text stay vectors."""
        width, height = self._pixels(size)
        fill, color = color_ref(background)
        return self._native.pdf(width, height, fill, color, bool(antialias),
                                72.0 / check_dpi(dpi))

    def __repr__(self):
        where = f" {self.source!r}" if self.source is not None else ""
        return (f"<kovec.Drawing{where}: {self.report.format}, {len(self.objects)} objects>")


def import_flags(frame=True, keep_outside=False, specified_kinds=False):
    return ((0 if frame else _kovec.IMPORT_NO_FRAME) |
            (_kovec.IMPORT_KEEP_OUTSIDE if keep_outside else 0) |
            (_kovec.IMPORT_SPECIFIED_KINDS if specified_kinds else 0))


def open(source, *, frame=True, keep_outside=False, specified_kinds=False):  # noqa: A001
    """Imports a metafile (Windows or enhanced, told apart by its bytes) into a Drawing.

    source is a path (str or os.PathLike), read in place through a memory map, or any bytes-like
    object (bytes, bytearray, memoryview, mmap), read in place. frame=False leaves out the
    frame's marks, keep_outside=True keeps what falls outside the picture's frame, and
    specified_kinds=True keeps only lines, texts, polygons, ellipses and splines.
    Raises kovec.Error when the library refuses the bytes (not a metafile, damaged), OSError
    when the file cannot be read, TypeError for anything else."""
    flags = import_flags(frame, keep_outside, specified_kinds)
    if isinstance(source, (str, os.PathLike)):
        path = os.fspath(source)
        if isinstance(path, bytes):
            path = os.fsdecode(path)
        with builtins.open(path, "rb") as f:
            status = os.fstat(f.fileno())
            if not stat.S_ISREG(status.st_mode) or status.st_size == 0:
                # A pipe or a device cannot be mapped (nor an empty file): read what it gives.
                return Drawing(_kovec.import_bytes(f.read(), flags), path)
            with mmap.mmap(f.fileno(), 0, access=mmap.ACCESS_READ) as mapped:
                return Drawing(_kovec.import_bytes(mapped, flags), path)
    try:
        memoryview(source)
    except TypeError:
        raise TypeError("kovec.open takes a path (str, os.PathLike) or bytes-like contents, "
                        f"not {type(source).__name__}") from None
    return Drawing(_kovec.import_bytes(source, flags))

