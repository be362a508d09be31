"""kovec.convert: the output's format from its name, written whole or not at all."""

import os

import pytest

import kovec
import metafile_bytes as mb


@pytest.mark.parametrize("name, start", [
    ("out.svg", b"<?xml"), ("OUT.SVG", b"<?xml"), ("out.png", b"\x89PNG"),
    ("out.pdf", b"%PDF-"), ("out.v1.Pdf", b"%PDF-"),
])
def test_format_from_the_extension(tmp_path, name, start):
    source = tmp_path / "in.wmf"
    source.write_bytes(mb.shapes())
    out = tmp_path / name
    report = kovec.convert(source, out, size=64)
    assert isinstance(report, kovec.Report) and report.records == 7
    assert out.read_bytes().startswith(start)
    assert sorted(os.listdir(tmp_path)) == sorted({"in.wmf", name})  # no temporary file left


def test_the_output_has_the_umasks_permissions(tmp_path):
    old = os.umask(0o027)
    try:
        kovec.convert(mb.shapes(), tmp_path / "a.svg")
    finally:
        os.umask(old)
    assert (tmp_path / "a.svg").stat().st_mode & 0o777 == 0o640


def test_bytes_in_and_options(tmp_path):
    out = tmp_path / "a.svg"
    kovec.convert(mb.shapes(), out, size=(120, 60), background="#102030", frame=False)
    svg = out.read_text()
    assert 'width="120" height="60"' in svg and 'fill="#102030"' in svg


@pytest.mark.parametrize("source, output, error", [
    pytest.param("good", "out.jpg", ValueError, id="an-extension-of-no-format"),
    pytest.param("good", "out", ValueError, id="no-extension"),
    pytest.param("good", "no/such/folder/out.svg", FileNotFoundError, id="output-folder-missing"),
    pytest.param("missing", "out.svg", FileNotFoundError, id="missing-input"),
    pytest.param("text", "out.svg", kovec.Error, id="not-a-metafile"),
    pytest.param("folder", "out.svg", IsADirectoryError, id="a-directory"),
])
def test_failures_leave_no_output(tmp_path, source, output, error):
    (tmp_path / "good.wmf").write_bytes(mb.shapes())
    (tmp_path / "text.wmf").write_bytes(b"plain words\n" * 10)
    (tmp_path / "folder").mkdir()
    before = sorted(os.listdir(tmp_path))
    sources = {"good": tmp_path / "good.wmf", "text": tmp_path / "text.wmf",
               "missing": tmp_path / "missing.wmf", "folder": tmp_path / "folder"}
    with pytest.raises(error):
        kovec.convert(sources[source], tmp_path / output)
    assert sorted(os.listdir(tmp_path)) == before  # no output, no temporary file


def test_unknown_options_are_refused(tmp_path):
    with pytest.raises(TypeError, match="quality"):
        kovec.convert(mb.shapes(), tmp_path / "a.svg", quality=90)
    assert not os.listdir(tmp_path)
