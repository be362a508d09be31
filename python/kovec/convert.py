"""One metafile converted into a file whose format its name's extension says."""

import os
import secrets

from .drawing import open as open_drawing

FORMATS = ("svg", "png", "pdf")
_IMPORT_OPTIONS = ("frame", "keep_outside", "specified_kinds")
_OUTPUT_OPTIONS = ("size", "background", "antialias", "dpi")


def output_format(path):
    """"svg", "png" or "pdf" from a path's extension; ValueError for any other."""
    ext = os.path.splitext(os.fspath(path))[1].lower().lstrip(".")
    if ext not in FORMATS:
        raise ValueError(f"cannot tell the output's format from {os.fspath(path)!r}: "
                         "name it .svg, .png or .pdf")
    return ext


def split_options(options):
    unknown = set(options) - set(_IMPORT_OPTIONS) - set(_OUTPUT_OPTIONS)
    if unknown:
        raise TypeError(f"unknown option(s): {', '.join(sorted(unknown))}")
    return ({k: v for k, v in options.items() if k in _IMPORT_OPTIONS},
            {k: v for k, v in options.items() if k in _OUTPUT_OPTIONS})


def render(drawing, fmt, output_options):
    """The drawing's bytes in the format."""
    if fmt == "pdf":
        return drawing.to_pdf(**output_options)
    if fmt == "png":
        return drawing.to_png(**output_options)
    # SVG's pixels are CSS pixels, and smoothing is left to whoever draws it.
    output_options = {k: v for k, v in output_options.items() if k not in ("dpi", "antialias")}
    return drawing.to_svg(**output_options).encode("utf-8")


def write_whole(path, data):
    """Writes the bytes under a temporary name beside path and renames it into place, so that a
    failure never leaves part of a file there. The file gets the permissions the umask gives."""
    folder = os.path.dirname(os.path.abspath(path))
    while True:
        temporary = os.path.join(folder, f".kovec-{secrets.token_hex(6)}.part")
        try:
            fd = os.open(temporary, os.O_WRONLY | os.O_CREAT | os.O_EXCL, 0o666)
            break
        except FileExistsError:
            continue
    try:
        with os.fdopen(fd, "wb") as f:
            f.write(data)
        os.replace(temporary, path)
    except BaseException:
        try:
            os.unlink(temporary)
        except OSError:
            pass
        raise


def convert(source, output, **options):
    """Converts a metafile (a path or bytes) into output, a .svg, .png or .pdf file.

    Options: size (n pixels along the longer side, or (width, height); 800 by default),
    background (a colour or None for transparent; white by default), antialias (True), dpi (pixels
    to the inch, which a PNG records and a PDF's page is measured by; 96), and the import's frame, keep_outside and specified_kinds
    (see kovec.open). Returns the import's
    Report. Raises ValueError for an output name of another format before reading anything."""
    fmt = output_format(output)
    import_options, output_options = split_options(options)
    drawing = open_drawing(source, **import_options)
    write_whole(os.fspath(output), render(drawing, fmt, output_options))
    return drawing.report
