"""A Dask cluster of two worker processes on this machine translates a
corpus: the same bytes as lirno-convert -z over its lines."""

import os
import subprocess
import sys

import dask.bag as dask_bag
import distributed
import pytest

import lirno
from conftest import convert_records, run_convert

EXAMPLE = os.path.join(os.environ["LIRNO_SOURCE"], "examples", "dask_corpus.py")


@pytest.fixture(scope="module")
def client(tmp_path_factory):
    cluster = distributed.LocalCluster(
        n_workers=2,
        threads_per_worker=1,
        processes=True,
        host="127.0.0.1",
        dashboard_address=None,
        local_directory=str(tmp_path_factory.mktemp("dask")),
    )
    with cluster, distributed.Client(cluster) as client:
        yield client


def test_bag_of_lines(client, sample_lines):
    bag = dask_bag.from_sequence(sample_lines, npartitions=6)
    got = bag.map_partitions(lirno.translate_many).compute()
    assert got == convert_records(sample_lines)
    # Both workers took part.
    assert len(client.scheduler_info()["workers"]) == 2


def test_bag_of_files(client, sample_lines, tmp_path):
    files = []
    for part in range(3):
        path = tmp_path / f"part{part}.txt"
        path.write_text("".join(sample_lines[part::3]), encoding="utf-8")
        files.append(str(path))
    # Blocks smaller than a file: the partitions cut the files by lines.
    bag = dask_bag.read_text(files, blocksize=2000, linedelimiter="\n",
                             encoding="utf-8")
    assert bag.npartitions > len(files)
    # A translator's method goes to the workers too: they make their own.
    translator = lirno.Translator(keep_links=False)
    got = bag.map_partitions(translator.translate_many).compute()
    lines = [line for part in range(3) for line in sample_lines[part::3]]
    assert got == convert_records(lines, ["--no-keep-links"])


def test_corpus_example(sample, sample_lines, tmp_path):
    """examples/dask_corpus.py starts a cluster of its own: by lines it
    gives -z's records, whole files lirno-convert's bytes."""
    inputs = tmp_path / "in"
    inputs.mkdir()
    texts = {"a.txt": "".join(sample_lines), "b.txt": sample, "c.txt": ""}
    for name, text in texts.items():
        (inputs / name).write_text(text, encoding="utf-8")
    files = [str(inputs / name) for name in texts]
    for mode in ([], ["--whole"]):
        out = tmp_path / ("whole" if mode else "lines")
        subprocess.run(
            [sys.executable, EXAMPLE, "--out", str(out), "--blocksize", "3000",
             *mode, *files],
            check=True,
        )
        for name, text in texts.items():
            if mode:
                expected = run_convert([], text.encode()).decode()
            else:
                lines = text.splitlines(keepends=True)
                expected = "".join(convert_records(lines))
            assert (out / name).read_text(encoding="utf-8") == expected, name
