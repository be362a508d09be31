"""Many metafiles converted at once: in this process, in a local pool of processes, or on a
Dask cluster, with the same results from each."""

import concurrent.futures
import multiprocessing
import os
import typing

from .convert import FORMATS, render, split_options, write_whole
from .drawing import open as open_drawing
from .errors import Error

_METAFILE_NAMES = (".wmf", ".emf")


class Result(typing.NamedTuple):
    """One file's conversion: status "ok" with the output's path, or the failure's name (the
    library's status, "VEC_ERR_READ", or the Python exception's, "FileNotFoundError") and its
    message, with no output."""

    source: str
    output: typing.Optional[str]
    status: str
    error: typing.Optional[str]


def looks_like_metafile(path):
    """A metafile by its name or by its first bytes (placeable, Windows or enhanced header)."""
    if path.lower().endswith(_METAFILE_NAMES):
        return True
    try:
        with open(path, "rb") as f:
            head = f.read(44)
    except OSError:
        return False
    if head[:4] == b"\xd7\xcd\xc6\x9a":
        return True
    if len(head) >= 18 and head[0] in (1, 2) and head[1] == 0 and head[2:4] == b"\x09\x00":
        return True
    return len(head) >= 44 and head[:4] == b"\x01\x00\x00\x00" and head[40:44] == b" EMF"


def metafiles_in(folder, recursive=False, skip=None):
    """The metafiles of folder (and with recursive of the folders below it, but skip), as
    (path, name relative to folder with '/' between folders), sorted by name."""
    found = []
    skip = os.path.realpath(skip) if skip is not None else None
    for top, dirs, files in os.walk(folder):
        if not recursive:
            dirs[:] = []
        dirs[:] = sorted(d for d in dirs
                         if skip is None or os.path.realpath(os.path.join(top, d)) != skip)
        for name in sorted(files):
            path = os.path.join(top, name)
            if looks_like_metafile(path):
                found.append((path, os.path.relpath(path, folder).replace(os.sep, "/")))
    return sorted(found, key=lambda f: f[1])


def _named(paths):
    """Explicit files named relative to the folder they share, so that distinct files get
    distinct names."""
    paths = [os.fspath(p) for p in paths]
    if not paths:
        return []
    dirs = [os.path.dirname(os.path.abspath(p)) for p in paths]
    common = os.path.commonpath(dirs)
    return [(p, os.path.relpath(os.path.abspath(p), common).replace(os.sep, "/"))
            for p in paths]


def plan_outputs(names, fmt):
    """Each input's output name: its own with the format's extension in place of its own, or,
    where two would share that name (a.wmf and a.emf), the whole name with the extension after
    it (a.wmf.svg and a.emf.svg). Names are compared without case."""
    def replaced(name):
        stem, ext = os.path.splitext(name)
        return (stem if ext else name) + "." + fmt

    uses = {}
    for name in names:
        key = replaced(name).lower()
        uses[key] = uses.get(key, 0) + 1
    return [name + "." + fmt if uses[replaced(name).lower()] > 1 else replaced(name)
            for name in names]


def convert_one(source, output, fmt, options):
    """Converts one file; never raises for the file's own faults (they are its Result)."""
    import_options, output_options = split_options(options)
    try:
        drawing = open_drawing(source, **import_options)
        data = render(drawing, fmt, output_options)
        os.makedirs(os.path.dirname(output) or ".", exist_ok=True)
        write_whole(output, data)
    except Error as e:
        return Result(source, None, e.status_name, e.message)
    except (OSError, MemoryError, ValueError) as e:
        return Result(source, None, type(e).__name__, str(e))
    return Result(source, output, "ok", None)


def convert_batch(tasks, fmt, options):
    return [convert_one(source, output, fmt, options) for source, output in tasks]


def _batches(tasks, slots):
    # Many batches for each worker, so that files of very different costs even out between the
    # workers; a batch of a few files still spares most of a message a file.
    size = max(1, min(32, len(tasks) // (16 * max(1, slots))))
    return [tasks[i:i + size] for i in range(0, len(tasks), size)]


def _dask_client(cluster):
    from dask.distributed import Client

    if isinstance(cluster, Client):
        return cluster, False
    return Client(cluster), True  # an address ("tcp://host:8786") or a cluster object


def _on_dask(cluster, tasks, fmt, options):
    client, own = _dask_client(cluster)
    try:
        slots = sum(w.get("nthreads", 1)
                    for w in client.scheduler_info().get("workers", {}).values())
        batches = _batches(tasks, slots)
        futures = client.map(convert_batch, batches, fmt=fmt, options=options, pure=False)
        return [r for batch in client.gather(futures) for r in batch]
    finally:
        if own:
            client.close()


def _in_pool(workers, tasks, fmt, options):
    batches = _batches(tasks, workers)
    context = multiprocessing.get_context("forkserver")
    with concurrent.futures.ProcessPoolExecutor(max_workers=workers, mp_context=context) as pool:
        done = pool.map(convert_batch, batches, [fmt] * len(batches),
                        [options] * len(batches))
        return [r for batch in done for r in batch]


def convert_many(files_or_folder, out_dir, format="svg", cluster=None, *, recursive=False,
                 workers=None, **options):
    """Converts many metafiles into out_dir, in format "svg", "png" or "pdf".

    files_or_folder: a folder (its metafiles, by name or by their first bytes; with recursive
    those of the folders below it too, keeping the folders) or a list of files (named relative
    to the folder they share). cluster: a dask.distributed Client, a scheduler's address or a
    cluster object to convert on (the workers need the package and must see the files and
    out_dir at the same paths); without one, a local pool of workers processes (all the
    machine's cores by default; 1 converts in this process). options: as kovec.convert's.
    Returns a Result for each input, in the inputs' order, whatever ran them."""
    fmt = format.lower()
    if fmt not in FORMATS:
        raise ValueError(f"format {format!r}: give 'svg', 'png' or 'pdf'")
    split_options(options)  # unknown options fail here, not in every worker
    out_dir = os.fspath(out_dir)
    if isinstance(files_or_folder, (str, os.PathLike)):
        folder = os.fspath(files_or_folder)
        if not os.path.isdir(folder):
            raise NotADirectoryError(f"{folder!r} is not a folder: give a folder or a list of "
                                     "files")
        inputs = metafiles_in(folder, recursive, skip=out_dir)
    else:
        inputs = _named(files_or_folder)
    outputs = plan_outputs([name for _, name in inputs], fmt)
    tasks = [(path, os.path.join(out_dir, *name.split("/")))
             for (path, _), name in zip(inputs, outputs)]
    if not tasks:
        return []
    os.makedirs(out_dir, exist_ok=True)
    if cluster is not None:
        return _on_dask(cluster, tasks, fmt, options)
    workers = min(workers or os.cpu_count() or 1, len(tasks))
    if workers <= 1:
        return convert_batch(tasks, fmt, options)
    return _in_pool(workers, tasks, fmt, options)
