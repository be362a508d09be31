"""kovec.convert_many: a folder or a list of files, converted in this process, in a local pool,
or on a Dask cluster of two worker processes, with the same results every way."""

import os
import shutil

import pytest

import kovec
import metafile_bytes as mb


@pytest.fixture
def folder(tmp_path, corpus_files):
    """A handful of corpus files, one damaged, a text file named as a metafile, a text file that
    is passed over, a file known by its bytes alone, two files of one stem, and a sub-folder."""
    src = tmp_path / "in"
    (src / "sub").mkdir(parents=True)
    good = [f for f in corpus_files if "corrupt" not in f]
    wmf = [f for f in good if f.lower().endswith(".wmf")]
    emf = [f for f in good if f.lower().endswith(".emf")]
    for i, path in enumerate(wmf[:3] + emf[:2]):
        shutil.copy(path, src / f"f{i}{os.path.splitext(path)[1].lower()}")
    shutil.copy(wmf[3], src / "twin.wmf")
    shutil.copy(emf[2], src / "twin.emf")
    shutil.copy(wmf[4], src / "sub" / "deep.wmf")
    # An enhanced metafile whose header breaks off: refused (the corpus's damaged files are
    # read up to their break).
    with open(emf[0], "rb") as f:
        (src / "damaged.emf").write_bytes(f.read()[:60])
    (src / "notes.wmf").write_bytes(b"no metafile here\n" * 8)
    (src / "readme.txt").write_text("passed over\n")
    (src / "by-its-bytes.bin").write_bytes(mb.shapes())
    return src


def outputs_of(out_dir):
    found = {}
    for top, _, files in os.walk(out_dir):
        for name in files:
            path = os.path.join(top, name)
            with open(path, "rb") as f:
                found[os.path.relpath(path, out_dir)] = f.read()
    return found


def relative(results, base):
    return [(os.path.relpath(r.source, base), r.output and os.path.relpath(r.output, base),
             r.status, r.error) for r in results]


def test_a_folder_serially(folder, tmp_path):
    out = tmp_path / "out"
    results = kovec.convert_many(folder, out, format="svg", workers=1)
    got = {os.path.relpath(r.source, folder): (r.status, r.output and os.path.relpath(r.output, out))
           for r in results}
    assert got == {
        "by-its-bytes.bin": ("ok", "by-its-bytes.svg"),
        "damaged.emf": ("VEC_ERR_READ", None),
        "f0.wmf": ("ok", "f0.svg"), "f1.wmf": ("ok", "f1.svg"), "f2.wmf": ("ok", "f2.svg"),
        "f3.emf": ("ok", "f3.svg"), "f4.emf": ("ok", "f4.svg"),
        "notes.wmf": ("VEC_ERR_READ", None),
        "twin.emf": ("ok", "twin.emf.svg"), "twin.wmf": ("ok", "twin.wmf.svg"),
    }
    assert [os.path.basename(r.source) for r in results] == sorted(got)  # in name order
    assert all(r.error for r in results if r.status != "ok")
    assert sorted(outputs_of(out)) == sorted(o for s, o in got.values() if o)
    for r in results:
        if r.status == "ok":
            with open(r.output, "rb") as f:
                assert f.read() == kovec.open(r.source).to_svg().encode()


def test_recursive_keeps_the_folders_and_skips_its_output(folder):
    out = folder / "converted"  # inside the input: not read as input
    first = kovec.convert_many(folder, out, recursive=True, workers=1)
    again = kovec.convert_many(folder, out, recursive=True, workers=1)
    assert relative(first, folder) == relative(again, folder)
    assert ("sub/deep.wmf", "converted/sub/deep.svg", "ok", None) in relative(first, folder)


def test_a_list_of_files(folder, tmp_path):
    files = [folder / "f0.wmf", folder / "sub" / "deep.wmf", folder / "missing.wmf"]
    results = kovec.convert_many(files, tmp_path / "out", workers=1)
    assert [(r.status, r.output and os.path.relpath(r.output, tmp_path / "out"))
            for r in results] == [("ok", "f0.svg"), ("ok", "sub/deep.svg"),
                                  ("FileNotFoundError", None)]
    assert kovec.convert_many([], tmp_path / "none") == []


@pytest.mark.parametrize("call, error", [
    (lambda d, o: kovec.convert_many(d, o, format="gif"), ValueError),
    (lambda d, o: kovec.convert_many(d / "f0.wmf", o), NotADirectoryError),
    (lambda d, o: kovec.convert_many(d, o, quality=2), TypeError),
])
def test_bad_calls(folder, tmp_path, call, error):
    with pytest.raises(error):
        call(folder, tmp_path / "out")
    assert not (tmp_path / "out").exists()


@pytest.fixture(scope="module")
def cluster():
    distributed = pytest.importorskip("distributed")
    with distributed.LocalCluster(n_workers=2, processes=True, threads_per_worker=2,
                                  dashboard_address=None) as c, distributed.Client(c) as client:
        yield client


def test_a_pool_and_a_cluster_give_the_serial_results(folder, tmp_path, cluster):
    runs = {
        "serial": dict(workers=1),
        "pool": dict(workers=2),
        "client": dict(cluster=cluster),
        "address": dict(cluster=cluster.scheduler.address),
    }
    results, outputs = {}, {}
    for name, how in runs.items():
        out = tmp_path / name
        results[name] = relative(kovec.convert_many(folder, out, format="svg", recursive=True,
                                                    size=300, **how), out)
        outputs[name] = outputs_of(out)
    for name in runs:
        assert results[name] == results["serial"], name
        assert outputs[name] == outputs["serial"], name
    assert sum(1 for r in results["serial"] if r[2] == "ok") == 9
    # Every worker gave back what it took from the imaging kernel.
    assert set(cluster.run(kovec.kernel_blocks).values()) == {0}
