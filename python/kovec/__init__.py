"""kovec: Windows metafiles and enhanced metafiles read by the kovec drawing kernel and written as
SVG, PNG and PDF, one at a time or many at once on a pool or a Dask cluster.

    import kovec
    drawing = kovec.open("chart.wmf")
    drawing.report.records, drawing.objects.counts()
    svg = drawing.to_svg(size=1200)
    kovec.convert("chart.emf", "chart.png", size=(1600, 1200), background=None)
    results = kovec.convert_many("drawings/", "converted/", format="svg")
"""

from ._kovec import live_blocks as _live_blocks
from .bulk import Result, convert_many
from .convert import convert
from .drawing import Drawing, Object, Objects, Report, open
from .errors import Error, Status

__all__ = ["open", "convert", "convert_many", "Drawing", "Report", "Object", "Objects",
           "Result", "Error", "Status", "kernel_blocks"]


def kernel_blocks():
    """How many blocks the imaging kernel has lent the library and not had back: the same
    before and after any work that released its drawings."""
    return _live_blocks()
