"""kovec.open: paths and bytes, the import's report, the objects, and what it refuses."""

import mmap
import os
import pathlib
import pickle
import threading

import pytest

import kovec
import metafile_bytes as mb


def test_the_package_is_the_installed_wheel():
    here = os.path.dirname(os.path.abspath(__file__))
    assert not os.path.abspath(kovec.__file__).startswith(os.path.dirname(here) + os.sep)
    folder = os.path.dirname(kovec.__file__)
    assert {"libkovec.so", "libImagingKernel.so"} <= set(os.listdir(folder))


@pytest.mark.parametrize("wrap", [
    pytest.param(bytes, id="bytes"),
    pytest.param(bytearray, id="bytearray"),
    pytest.param(memoryview, id="memoryview"),
    pytest.param(lambda b: memoryview(b"xx" + b)[2:], id="memoryview-slice"),
])
def test_bytes_of_every_kind_import_alike(wrap):
    d = kovec.open(wrap(mb.shapes()))
    assert d.source is None
    assert d.report.format == "placeable_wmf"
    assert d.report.records == 7 and d.report.exact == 7
    assert d.objects.counts() == {"text": 2, "path": 3}


def test_path_str_pathlike_and_mmap_give_the_same_drawing(tmp_path):
    path = tmp_path / "shapes.wmf"
    path.write_bytes(mb.shapes())
    drawings = [kovec.open(str(path)), kovec.open(pathlib.Path(path))]
    with open(path, "rb") as f, mmap.mmap(f.fileno(), 0, access=mmap.ACCESS_READ) as m:
        drawings.append(kovec.open(m))
    assert drawings[0].source == str(path)
    reference = drawings[0]
    for d in drawings[1:]:
        assert d.report == reference.report
        assert [o.kind for o in d.objects] == [o.kind for o in reference.objects]
        assert d.to_svg() == reference.to_svg()


def test_a_pipe_is_read_to_its_end(tmp_path):
    fifo = tmp_path / "pipe.wmf"
    os.mkfifo(fifo)
    writer = threading.Thread(target=lambda: fifo.write_bytes(mb.shapes()))
    writer.start()
    try:
        d = kovec.open(fifo)
    finally:
        writer.join()
    assert d.report.records == 7


def test_bytes_are_read_in_place_without_a_copy():
    # A copy of the input would go through Python's allocator; a 4 MB file must not show there.
    import tracemalloc

    data = bytearray(mb.many_lines(4 << 20))
    tracemalloc.start()
    try:
        drawing = kovec.open(data)
        _, peak = tracemalloc.get_traced_memory()
    finally:
        tracemalloc.stop()
    assert drawing.report.records > 400_000
    assert peak < len(data) // 4


def test_the_report_counts_and_frame():
    d = kovec.open(mb.windows_metafile(
        mb.record(mb.SETWINDOWEXT, 500, 1000) + mb.record(mb.RECTANGLE, 400, 800, 100, 100) +
        mb.record(0x0999, 1, 2), placeable=(0, 0, 1000, 500)))
    r = d.report
    assert r.format == "placeable_wmf" and r.frame_kind == "placeable"
    assert r.frame == (0, 0, 1000, 500)
    assert (r.view_width, r.view_height) == (800.0, 400.0)
    assert d.size == (800.0, 400.0)
    assert r.records == 4  # the end record among them
    assert r.passed_over == 1 and r.passed_over_types == ((0x0999, 1),)
    assert r.exact + r.approximated + r.passed_over == r.records
    as_dict = r.as_dict()
    assert as_dict["records"] == 4 and as_dict["frame"] == (0, 0, 1000, 500)
    assert set(as_dict) >= {"format", "records", "exact", "approximated", "passed_over",
                            "malformed", "over_budget", "passed_over_types"}


def test_objects_kinds_points_and_options():
    d = kovec.open(mb.shapes())
    objects = d.objects
    assert len(objects) == 5
    assert [o.kind for o in objects] == ["text", "text", "path", "path", "path"]
    assert objects[-1].index == 4 and objects[-1].kind == "path"
    assert [o.index for o in objects[1:3]] == [1, 2]
    with pytest.raises(IndexError):
        objects[5]
    # The line from (50, 50) to (950, 950) of a 1000-unit frame in an 800-unit view, y up.
    assert objects[4].points == [(40.0, -40.0, 0.0), (760.0, -760.0, 0.0)]
    assert len(objects[2].points) == 4  # the rectangle's corners
    low, high = d.bounds
    assert low[0] <= 40 and high[0] >= 760

    # Without the frame's marks, and the specified kinds only.
    assert kovec.open(mb.shapes(), frame=False).objects.counts() == {"path": 3}
    assert kovec.open(mb.shapes(), specified_kinds=True).objects.counts() == {
        "text": 2, "polygon": 1, "elliptical": 1, "line": 1}


def test_corpus_files_open_and_list_their_objects(corpus_files):
    opened = 0
    for path in corpus_files:
        try:
            d = kovec.open(path)
        except kovec.Error as e:
            assert "corrupt" in os.path.basename(path), f"{path}: {e}"
            assert e.status == kovec.Status.READ
            continue
        opened += 1
        assert d.report.records > 0
        assert sum(d.objects.counts().values()) == len(d.objects)
    assert opened >= len(corpus_files) - 10


# Bad input: what Python raises where Python would, the library's status otherwise.
def _truncated_header(tmp):
    return mb.shapes()[:30]


def _truncated_half(tmp):
    data = mb.many_lines(1 << 16)
    return data[:len(data) // 2]


@pytest.mark.parametrize("make, error, status", [
    pytest.param(_truncated_header, kovec.Error, kovec.Status.READ, id="cut-in-its-header"),
    pytest.param(_truncated_half, kovec.Error, kovec.Status.READ, id="cut-in-its-records"),
    pytest.param(lambda tmp: b"not a metafile, only text\n" * 20, kovec.Error,
                 kovec.Status.READ, id="not-a-metafile"),
    pytest.param(lambda tmp: b"", kovec.Error, kovec.Status.READ, id="empty"),
    pytest.param(lambda tmp: tmp, IsADirectoryError, None, id="a-directory"),
    pytest.param(lambda tmp: tmp / "missing.wmf", FileNotFoundError, None, id="missing-file"),
    pytest.param(lambda tmp: 42, TypeError, None, id="an-int"),
    pytest.param(lambda tmp: ["a.wmf"], TypeError, None, id="a-list"),
])
def test_bad_input(tmp_path, make, error, status):
    source = make(tmp_path)
    with pytest.raises(error) as caught:
        kovec.open(source)
    if status is not None:
        assert caught.value.status == status
        assert caught.value.status_name == "VEC_ERR_READ"
        assert "VEC_ERR_READ" in str(caught.value)
    # The same bytes from a file fail alike.
    if isinstance(source, bytes):
        path = tmp_path / "bad.wmf"
        path.write_bytes(source)
        with pytest.raises(error):
            kovec.open(path)


def test_errors_pickle_with_their_status():
    with pytest.raises(kovec.Error) as caught:
        kovec.open(b"nothing")
    again = pickle.loads(pickle.dumps(caught.value))
    assert isinstance(again, kovec.Error)
    assert again.status == kovec.Status.READ == -7
    assert str(again) == str(caught.value)


def test_a_non_contiguous_buffer_is_refused():
    with pytest.raises(BufferError):
        kovec.open(memoryview(mb.shapes())[::2])
