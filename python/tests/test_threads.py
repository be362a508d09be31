"""The interpreter's lock is released while the library works, and threads may share the
package (each drawing one at a time, many drawings at once)."""

import concurrent.futures
import sys
import threading
import time

import pytest

import kovec
import metafile_bytes as mb


def polls_while_inside(name, work):
    """Runs work() in a thread and counts how often this thread, polling meanwhile, saw it
    inside the native function called name. The lock changes hands only where a thread lets go
    of it (the switch interval made longer than any test), so that this is 0 unless that
    function lets go."""
    state = {"inside": False, "done": False}

    def profile(frame, event, arg):
        if event in ("c_call", "c_return", "c_exception") and getattr(arg, "__name__", "") == name:
            state["inside"] = event == "c_call"

    def run():
        sys.setprofile(profile)
        try:
            work()
        finally:
            sys.setprofile(None)
            state["done"] = True

    interval = sys.getswitchinterval()
    sys.setswitchinterval(1000)
    try:
        worker = threading.Thread(target=run)
        seen = 0
        worker.start()
        while not state["done"]:
            if state["inside"]:
                seen += 1
            time.sleep(0)  # lets go of the lock, for the worker to take
        worker.join()
    finally:
        sys.setswitchinterval(interval)
    return seen


def test_a_function_that_keeps_the_lock_is_never_seen_inside():
    data = list(range(2_000_000, 0, -1))
    assert polls_while_inside("sorted", lambda: sorted(data, key=None)) == 0


@pytest.fixture(scope="module")
def big():
    return mb.many_lines(2 << 20)


def test_the_import_runs_beside_python(big):
    assert polls_while_inside("import_bytes", lambda: kovec.open(big)) > 0


def test_svg_runs_beside_python(big):
    drawing = kovec.open(big)
    assert polls_while_inside("svg", lambda: drawing.to_svg(size=400)) > 0


@pytest.mark.parametrize("name, output", [("png", "to_png"), ("pdf", "to_pdf"),
                                          ("pixels", "to_pixels")])
def test_drawing_runs_beside_python(name, output):
    drawing = kovec.open(mb.many_lines(256 << 10))
    assert polls_while_inside(name, lambda: getattr(drawing, output)(size=400)) > 0


def test_threads_converting_at_once_get_what_one_gets(corpus_files):
    files = [f for f in corpus_files if "corrupt" not in f][:16]
    serial = [kovec.open(f).to_svg(size=300) for f in files]
    with concurrent.futures.ThreadPoolExecutor(4) as pool:
        assert list(pool.map(lambda f: kovec.open(f).to_svg(size=300), files)) == serial
    # One drawing shared by threads asking for different sizes: each gets its own.
    shared = kovec.open(files[0])
    sizes = [100, 200, 300, 400] * 4
    with concurrent.futures.ThreadPoolExecutor(4) as pool:
        svgs = list(pool.map(lambda s: shared.to_svg(size=s), sizes))
    assert svgs == [shared.to_svg(size=s) for s in sizes]
