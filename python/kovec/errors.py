"""The library's status codes and the exception that carries one."""

import enum

from . import _kovec

# VEC_OK, VEC_ERR_READ, ... as the library's header names them, by their codes.
Status = enum.IntEnum(
    "Status", {name[len("VEC_ERR_"):] if name.startswith("VEC_ERR_") else name[len("VEC_"):]: code
               for name, code in _kovec.STATUSES.items()})
Status.__doc__ = "A status the library answers: OK (1) or a negative VEC_ERR_... code."


def _status(code):
    try:
        return Status(code)
    except ValueError:
        return code  # one this package does not know by name


class Error(Exception):
    """The library refused: `status` is its status code (a `Status` where it has a name),
    `status_name` the header's name for it ("VEC_ERR_READ")."""

    def __init__(self, message, status):
        super().__init__(message, int(status))
        self.message = message
        self.status = _status(int(status))

    @property
    def status_name(self):
        return _kovec.status_name(int(self.status))

    def __str__(self):
        return f"{self.message} ({self.status_name})"
