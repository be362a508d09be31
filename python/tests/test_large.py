"""A 100 MB file of records: imported from its path in place, in bounded memory, its blocks all
given back. Run in a child process so that its memory is measured alone and returned."""

import json
import subprocess
import sys

import metafile_bytes as mb

CHILD = r"""
import json, resource, sys, tracemalloc
import kovec
before = kovec.kernel_blocks()
start = resource.getrusage(resource.RUSAGE_SELF).ru_maxrss
tracemalloc.start()
d = kovec.open(sys.argv[1])
python_peak = tracemalloc.get_traced_memory()[1]
tracemalloc.stop()
out = {"records": d.report.records, "malformed": d.report.malformed,
       "objects": len(d.objects), "counts": d.objects.counts(),
       "python_peak": python_peak,
       "peak_growth": (resource.getrusage(resource.RUSAGE_SELF).ru_maxrss - start) * 1024}
del d
out["blocks_kept"] = kovec.kernel_blocks() - before
print(json.dumps(out))
"""


def test_a_100_mb_file_of_records(tmp_path):
    path = tmp_path / "lines.wmf"
    data = mb.many_lines(100 << 20)
    path.write_bytes(data)
    size, records = len(data), (len(data) - 40) // 10
    del data
    try:
        child = subprocess.run([sys.executable, "-c", CHILD, str(path)], capture_output=True,
                               text=True, timeout=300)
    finally:
        path.unlink()  # pytest keeps its last temporary folders: not 100 MB of them
    assert child.returncode == 0, child.stderr
    out = json.loads(child.stdout)
    assert out["records"] >= records and out["malformed"] == 0
    assert out["counts"]["path"] >= records - 4
    assert out["blocks_kept"] == 0
    # Read through a memory map: nothing of the file passes through Python's allocator.
    assert out["python_peak"] < 1 << 20
    # The drawing itself: ten million lines, each an object and its points; no more than a
    # small multiple of the file.
    assert out["peak_growth"] < 16 * size
