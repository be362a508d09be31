"""The options every output takes: its size and background, in the forms a caller writes them."""

from . import _kovec

DEFAULT_SIZE = 800

_NAMED = {
    "white": (255, 255, 255),
    "black": (0, 0, 0),
}


def color_ref(background):
    """(fill, COLORREF) for a background: None or "transparent" fills nothing; a name ("white"),
    "#rrggbb" or "rrggbb", an (r, g, b) tuple or 0xRRGGBB fills with that colour."""
    if background is None or (isinstance(background, str) and
                               background.lower() in ("transparent", "none")):
        return False, 0xFFFFFF
    if isinstance(background, str):
        text = background.strip().lower()
        if text in _NAMED:
            r, g, b = _NAMED[text]
        else:
            digits = text[1:] if text.startswith("#") else text
            if len(digits) != 6 or any(c not in "0123456789abcdef" for c in digits):
                raise ValueError(f"background {background!r} is not a colour: "
                                 "write 'white', '#rrggbb', (r, g, b) or None")
            value = int(digits, 16)
            r, g, b = value >> 16, (value >> 8) & 255, value & 255
    elif isinstance(background, bool):
        raise TypeError("background takes a colour or None, not a bool")
    elif isinstance(background, int):
        if not 0 <= background <= 0xFFFFFF:
            raise ValueError(f"background 0x{background:X} is not a colour 0xRRGGBB")
        r, g, b = background >> 16, (background >> 8) & 255, background & 255
    elif isinstance(background, (tuple, list)) and len(background) == 3:
        r, g, b = background
        if not all(isinstance(c, int) and not isinstance(c, bool) and 0 <= c <= 255
                   for c in (r, g, b)):
            raise ValueError(f"background {background!r}: each of r, g, b is 0 to 255")
    else:
        raise TypeError(f"background takes a colour or None, not {type(background).__name__}")
    return True, r | (g << 8) | (b << 16)


def _side(value, what):
    if isinstance(value, bool) or not isinstance(value, int):
        raise TypeError(f"size: {what} is a whole number of pixels, not {value!r}")
    if not 1 <= value <= _kovec.MAX_SIZE:
        raise ValueError(f"size: {what} {value} is not 1 to {_kovec.MAX_SIZE}")
    return value


def pixel_size(size, picture):
    """(width, height) for a size: None for the default, n for the longer side of the picture's
    shape (picture: its (width, height) in drawing units), or (width, height) as given."""
    if size is None:
        size = DEFAULT_SIZE
    if isinstance(size, (tuple, list)):
        if len(size) != 2:
            raise ValueError(f"size {size!r}: give n or (width, height)")
        return _side(size[0], "width"), _side(size[1], "height")
    longer = _side(size, "the longer side")
    width, height = picture
    if not (width > 0 and height > 0):
        return longer, longer
    if width >= height:
        return longer, max(1, round(longer * height / width))
    return max(1, round(longer * width / height)), longer


def check_dpi(dpi):
    """The pixels to the inch a PNG records and a PDF's page is measured by."""
    if isinstance(dpi, bool) or not isinstance(dpi, (int, float)):
        raise TypeError(f"dpi is a number, not {dpi!r}")
    if not 1 <= dpi <= 10000:
        raise ValueError(f"dpi {dpi} is not 1 to 10000")
    return dpi
