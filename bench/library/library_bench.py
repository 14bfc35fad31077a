"""The library's benchmark: the bytes of the C example, the Python module and
a Dask cluster beside lirno-convert's on the benchmark's translit, and the
throughput of each way in, per worker.

    library_bench.py BUILD_DIR DATA_DIR

Prints a table of throughput and one of goals with PASS or FAIL. The module
is imported from BUILD_DIR/python (the caller sets PYTHONPATH).
"""

import os
import shutil
import subprocess
import sys
import tempfile
import time

import dask.bag
import distributed

import lirno

RUNS = 3
# translate_many's runs, more of them: the machine may be shared.
MANY_RUNS = 5


def best_of(runs, work):
    """The shortest wall time of the runs; work(run) returns its result, and
    the last result is kept."""
    best = None
    result = None
    for run in range(runs):
        start = time.perf_counter()
        result = work(run)
        seconds = time.perf_counter() - start
        best = seconds if best is None else min(best, seconds)
    return best, result


def translated_size(lines, run):
    """A partition translated on a worker, one thread, the result left
    there: only its size goes back. Each run's tasks are new to Dask (it
    would give a result it still holds again)."""
    return [sum(map(len, lirno.translate_many(lines, threads=1)))]


def translated(lines, run):
    """A partition translated on a worker, one thread, the result sent
    back."""
    return lirno.translate_many(lines, threads=1)


def run(args, data=None, stdin=None):
    done = subprocess.run(args, input=data, stdin=stdin, stdout=subprocess.PIPE,
                          check=True)
    return done.stdout


def main():
    build, data = sys.argv[1], sys.argv[2]
    convert = os.path.join(build, "app", "lirno-convert", "lirno-convert")
    example = os.path.join(build, "examples", "translate")
    path = os.path.join(data, "translit.txt")
    with open(path, "rb") as f:
        raw = f.read()
    text = raw.decode("utf-8")
    lines = text.splitlines(keepends=True)
    records = "\0".join(lines).encode() + b"\0"
    megabytes = len(raw) / 1e6
    cores = os.cpu_count() or 1
    rows = []    # (way in, workers, MB/s, MB/s per worker)
    goals = []   # (goal, measured, passed)

    def rate(label, workers, seconds, size=megabytes):
        rows.append((label, workers, size / seconds, size / seconds / workers))

    # The whole text: the C example and Translator.translate give
    # lirno-convert's bytes.
    expected = run([convert, "--default-rules", path])
    for mode in ([], ["--pieces"]):
        with open(path, "rb") as f:
            got = run([example, *mode], stdin=f)
        goals.append(("the C example%s on the whole translit gives lirno-convert's bytes"
                      % (" in pieces" if mode else ""),
                      "identical" if got == expected else "different",
                      got == expected))
    translator = lirno.Translator(keep_links=False)
    seconds, got = best_of(RUNS, lambda _: translator.translate(text))
    rate("Translator.translate, the whole text", 1, seconds)
    same = got.encode() == expected
    goals.append(("Translator.translate on the whole translit gives lirno-convert's bytes",
                  "identical" if same else "different", same))

    # The lines, each a text of its own: lirno-convert -z.
    expected_records = run([convert, "--default-rules", "--keep-links", "-z"], records)
    expected_lines = expected_records.decode().split("\0")[:-1]
    seconds, _ = best_of(RUNS, lambda _: run(
        [convert, "--default-rules", "--keep-links", "-z"], records))
    rate("lirno-convert -z (a filter: Spark RDD.pipe, Hadoop streaming)", 1, seconds)
    seconds, _ = best_of(RUNS, lambda _: run(
        ["taskset", "-c", "0", convert, "--default-rules", "--keep-links", "-z"], records))
    rate("lirno-convert -z on one core (taskset -c 0)", 1, seconds)
    if shutil.which("parallel"):
        workers = min(cores, 8)
        with tempfile.NamedTemporaryFile(suffix=".z") as f:
            f.write(records)
            f.flush()
            # One block a job, each job one lirno-convert that loads the
            # dictionary once.
            seconds, got = best_of(RUNS, lambda _: run(
                ["parallel", "--pipepart", "-a", f.name, "--keep-order",
                 "--recend", "\\0", "--block", "-1", "-j", str(workers),
                 convert, "--default-rules", "--keep-links", "-z"]))
        rate("GNU parallel --pipepart -j %d lirno-convert -z" % workers, workers,
             seconds)
        goals.append(("GNU parallel over lirno-convert -z gives its bytes",
                      "identical" if got == expected_records else "different",
                      got == expected_records))

    # translate_many: one thread, then all cores; a fresh translator each
    # run, so that every run starts with no answers cached.
    def many(threads):
        def work(_):
            fresh = lirno.Translator()
            start = time.perf_counter()
            result = fresh.translate_many(lines, threads=threads)
            return time.perf_counter() - start, result
        timings = [work(r) for r in range(MANY_RUNS)]
        return min(t for t, _ in timings), timings[-1][1]
    one, got = many(1)
    rate("translate_many, one thread", 1, one)
    goals.append(("translate_many over the lines gives the records of -z",
                  "identical" if got == expected_lines else "different",
                  got == expected_lines))
    every, got = many(0)
    rate("translate_many, all %d cores" % cores, cores, every)
    wanted = 0.7 * min(cores, 8)
    goals.append(("translate_many on all cores at least %.1f times one thread "
                  "(0.7 x min(cores, 8))" % wanted,
                  "%.2f times" % (one / every), one / every >= wanted))

    # Dask: a cluster of two worker processes of one thread each on this
    # machine. The files are read by the workers; the lines of a list are
    # sent by the client with the task graph, which costs more than their
    # translation.
    with tempfile.TemporaryDirectory() as scratch:
        cluster = distributed.LocalCluster(
            n_workers=2, threads_per_worker=1, processes=True, host="127.0.0.1",
            dashboard_address=None, local_directory=scratch)
        with cluster, distributed.Client(cluster):
            # Each worker loads its dictionary before the clock starts.
            dask.bag.from_sequence(["privet"] * 8, npartitions=8).map_partitions(
                lirno.translate_many).compute()
            files = dask.bag.read_text(path, blocksize=1 << 20, linedelimiter="\n",
                                       encoding="utf-8")
            seconds, _ = best_of(RUNS, lambda run: files.map_partitions(
                translated_size, run).compute())
            rate("Dask, read_text, translated on the workers (one thread each)",
                 2, seconds)
            seconds, got = best_of(RUNS, lambda run: files.map_partitions(
                translated, run).compute())
            rate("Dask, read_text, the results gathered by the client", 2, seconds)
            goals.append(("Dask read_text(...).map_partitions(lirno.translate_many) "
                          "gives the records of -z",
                          "identical" if got == expected_lines else "different",
                          got == expected_lines))
            bag = dask.bag.from_sequence(lines, npartitions=16)
            seconds, got = best_of(1, lambda _: bag.map_partitions(
                lirno.translate_many).compute())
            rate("Dask, from_sequence(lines) sent by the client", 2, seconds)
            goals.append(("Dask from_sequence(lines).map_partitions(lirno.translate_many) "
                          "gives the records of -z",
                          "identical" if got == expected_lines else "different",
                          got == expected_lines))

    print("The translit text: %.1f MB, %d lines, %d cores" % (megabytes, len(lines), cores))
    print()
    print("| way in | workers | MB/s | MB/s per worker |")
    print("|---|---|---|---|")
    for label, workers, total, each in rows:
        print("| %s | %d | %.1f | %.1f |" % (label, workers, total, each))
    print()
    print("| goal | measured | |")
    print("|---|---|---|")
    for goal, measured, passed in goals:
        print("| %s | %s | %s |" % (goal, measured, "PASS" if passed else "FAIL"))
    return 0 if all(passed for _, _, passed in goals) else 1


if __name__ == "__main__":
    sys.exit(main())
