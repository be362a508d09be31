#!/usr/bin/env python3
"""The convert scenario's in-process row: files per second of kovec.convert in one Python process
over the development corpus, beside one kovec-convert process converting the same folder in its
batch mode, each side RUNS times alternately, the median counting; ratio = ours / the command's
(the goal: at least as fast). --scaling adds convert_many's files per second against 1, 2 and 4
workers, in a local pool and on a local Dask cluster, over the corpus repeated.

usage: convert_bench.py [--tiny] [--runs N] [--csv FILE] [--scaling] [KOVEC_CONVERT [CORPUS]]

Rows have the columns of bench/convert.sh's table, so that its CSV can take them. The package is
the native build's (build/native/python/stage) unless one is installed.
"""

import argparse
import os
import shutil
import statistics
import subprocess
import sys
import tempfile
import time

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.dirname(os.path.dirname(HERE))

try:
    import kovec
except ImportError:
    sys.path.insert(0, os.path.join(ROOT, "build", "native", "python", "stage"))
    import kovec


def find_corpus():
    up = ROOT
    while up != os.path.dirname(up):
        candidate = os.path.join(up, "shared", "corpus", "dev")
        if os.path.isdir(candidate):
            return candidate
        up = os.path.dirname(up)
    return None


def linked(files, folder):
    os.makedirs(folder, exist_ok=True)
    for f in files:
        os.symlink(f, os.path.join(folder, os.path.basename(f)))
    return folder


def python_pass(files, out, fmt):
    """Seconds for kovec.convert over the files, and how many it wrote."""
    shutil.rmtree(out, ignore_errors=True)
    os.makedirs(out)
    made = 0
    start = time.perf_counter()
    for f in files:
        stem = os.path.splitext(os.path.basename(f))[0]
        try:
            kovec.convert(f, os.path.join(out, stem + "." + fmt))
            made += 1
        except (kovec.Error, OSError):
            pass
    return time.perf_counter() - start, made


def command_pass(command, folder, out, fmt):
    shutil.rmtree(out, ignore_errors=True)
    start = time.perf_counter()
    subprocess.run([command, "--batch", folder, "--out", out, "--format", fmt],
                   stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    return time.perf_counter() - start


def renders(metafile, work):
    """Whether the native renderer draws (it may not yet)."""
    try:
        kovec.convert(metafile, os.path.join(work, "probe.png"), size=16)
        return True
    except kovec.Error:
        return False


def scaling(files, work, runs):
    """Rows of convert_many's files per second against workers."""
    copies = max(1, 600 // len(files))
    folder = os.path.join(work, "many")
    os.makedirs(folder)
    for i in range(copies):
        for f in files:
            os.symlink(f, os.path.join(folder, f"{i:03d}-{os.path.basename(f)}"))
    count = copies * len(files)
    rows = []
    try:
        import distributed
    except ImportError:
        distributed = None
    for workers in (1, 2, 4):
        times = []
        for _ in range(runs):
            out = os.path.join(work, "many-out")
            shutil.rmtree(out, ignore_errors=True)
            start = time.perf_counter()
            kovec.convert_many(folder, out, format="svg", workers=workers)
            times.append(time.perf_counter() - start)
        rows.append(("local pool", workers, count / statistics.median(times)))
        if distributed is None:
            continue
        with distributed.LocalCluster(n_workers=workers, threads_per_worker=1, processes=True,
                                      dashboard_address=None) as cluster, \
                distributed.Client(cluster) as client:
            times = []
            for _ in range(runs):
                out = os.path.join(work, "many-out")
                shutil.rmtree(out, ignore_errors=True)
                start = time.perf_counter()
                kovec.convert_many(folder, out, format="svg", cluster=client)
                times.append(time.perf_counter() - start)
            rows.append(("dask LocalCluster", workers, count / statistics.median(times)))
    return count, rows


def file_costs(files, work):
    """Seconds kovec.convert takes on each file to SVG, the least of three tries, one process."""
    out = os.path.join(work, "cost")
    os.makedirs(out, exist_ok=True)
    costs = []
    for f in files:
        best = None
        for _ in range(3):
            start = time.perf_counter()
            try:
                kovec.convert(f, os.path.join(out, "one.svg"))
            except (kovec.Error, OSError):
                pass
            seconds = time.perf_counter() - start
            best = seconds if best is None else min(best, seconds)
        costs.append(best)
    return costs


def simulated(costs, workers, task_overhead):
    """Files per second of convert_many's schedule on idle cores: the batches it makes, each
    taken by the next worker free, each costing its files and one task's overhead."""
    import heapq

    size = max(1, min(32, len(costs) // (16 * workers)))
    free = [0.0] * workers
    for i in range(0, len(costs), size):
        start = heapq.heappop(free)
        heapq.heappush(free, start + task_overhead + sum(costs[i:i + size]))
    return len(costs) / max(free)


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--tiny", action="store_true", help="two files of each kind, once")
    parser.add_argument("--runs", type=int, default=5)
    parser.add_argument("--csv")
    parser.add_argument("--scaling", action="store_true")
    parser.add_argument("command", nargs="?", help="kovec-convert (build/native/kovec-convert)")
    parser.add_argument("corpus", nargs="?")
    args = parser.parse_args()
    corpus = args.corpus or find_corpus()
    if corpus is None:
        print("convert_bench.py: no corpus (shared/corpus/dev above the checkout)", file=sys.stderr)
        return 77  # skipped, for the tiny run's test
    command = args.command or os.path.join(ROOT, "build", "native", "kovec-convert")
    if not os.path.exists(command):
        command = None
    runs = 1 if args.tiny else args.runs

    names = sorted(os.listdir(corpus))
    by_kind = {"wmf": [], "emf": []}
    for name in names:
        kind = name.lower().rsplit(".", 1)[-1]
        if kind in by_kind and not (args.tiny and ("corrupt" in name or len(by_kind[kind]) >= 2)):
            by_kind[kind].append(os.path.join(corpus, name))
    work = tempfile.mkdtemp(prefix="kovec-bench-python.")
    draws = renders(by_kind["wmf"][0], work)
    status = 0
    lines = []
    try:
        header = "scenario,size,ours_files_per_s,comparison_files_per_s,ratio,goal,status,comparison"
        print(f"{'scenario':<22} {'size':<10} {'ours f/s':>10} {'cmd f/s':>10} {'ratio':>7} "
              f"{'goal':>5} status  comparison")
        for kind, fmt in (("wmf", "svg"), ("emf", "svg"), ("wmf", "png"), ("emf", "png")):
            files = by_kind[kind]
            if not files:
                continue
            size = f"{len(files)} {kind}"
            if fmt != "svg" and not draws:
                row = (f"convert {fmt} python", size, "", "", "", "1", "skip", "the native renderer draws nothing yet")
                lines.append(",".join(row))
                print(f"{row[0]:<22} {row[1]:<10} {'':>10} {'':>10} {'':>7} {'1':>5} skip    {row[7]}")
                continue
            folder = linked(files, os.path.join(work, f"{kind}-{fmt}"))
            ours, theirs = [], []
            for _ in range(runs):
                seconds, made = python_pass(files, os.path.join(work, "ours"), fmt)
                ours.append(seconds)
                if command:
                    theirs.append(command_pass(command, folder, os.path.join(work, "theirs"), fmt))
            # Both sides did the work: in the tiny run, of sound files, an output for each.
            their_made = (sum(len(f) for _, _, f in os.walk(os.path.join(work, "theirs")))
                          if command else len(files))
            failed = args.tiny and (made != len(files) or their_made != len(files))
            status |= failed
            ours_rate = len(files) / statistics.median(ours)
            their_rate = len(files) / statistics.median(theirs) if theirs else None
            ratio = ours_rate / their_rate if their_rate else None
            verdict = ("FAIL" if failed else
                       "ok" if args.tiny or ratio is None or ratio >= 1 else "slow")
            row = (f"convert {fmt} python", size, f"{ours_rate:.1f}",
                   f"{their_rate:.1f}" if their_rate else "", f"{ratio:.2f}" if ratio else "",
                   "1", verdict if command or failed else "n/a",
                   "kovec-convert --batch, one process" if command else "no kovec-convert")
            lines.append(",".join(row))
            print(f"{row[0]:<22} {row[1]:<10} {row[2]:>10} {row[3]:>10} {row[4]:>7} {row[5]:>5} "
                  f"{row[6]:<7} {row[7]}")
        if args.csv:
            exists = os.path.exists(args.csv) and os.path.getsize(args.csv) > 0
            with open(args.csv, "a") as f:
                if not exists:
                    f.write(header + "\n")
                f.write("".join(line + "\n" for line in lines))
        if args.scaling:
            # The corpus repeated, in convert_many's name order, on idle cores: a pool's task
            # costs about 0.2 ms to send and return, a Dask task about 1 ms.
            files = by_kind["wmf"] + by_kind["emf"]
            costs = file_costs(files, work)
            copies = max(1, 600 // len(files))
            order = sorted(range(len(files)), key=lambda i: os.path.basename(files[i]))
            repeated = [costs[i] for _ in range(copies) for i in order]
            print(f"\nsimulated, {len(repeated)} files of {sum(costs) / len(costs) * 1000:.1f} ms "
                  "on average (the least of three tries each):")
            for how, overhead in (("local pool", 0.0002), ("dask", 0.001)):
                one = simulated(repeated, 1, overhead)
                for workers in (1, 2, 4, 8, 16):
                    rate = simulated(repeated, workers, overhead)
                    print(f"  {how:<18} {workers:2d} worker(s) {rate:8.1f} files/s  x{rate / one:.2f}")
            count, rows = scaling(by_kind["wmf"] + by_kind["emf"], work, max(1, runs // 2))
            print(f"\nconvert_many to SVG, {count} files:")
            base = {}
            for how, workers, rate in rows:
                base.setdefault(how, rate)
                print(f"  {how:<18} {workers} worker(s) {rate:8.1f} files/s  x{rate / base[how]:.2f}")
    finally:
        shutil.rmtree(work, ignore_errors=True)
    return status


if __name__ == "__main__":
    sys.exit(main())
