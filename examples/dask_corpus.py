#!/usr/bin/python3
"""Translates a corpus of UTF-8 text files on a Dask cluster with lirno.

    dask_corpus.py --out DIR [--scheduler ADDRESS | --workers N] [--whole]
                   [--blocksize BYTES] [--no-keep-links] FILE...

Each input FILE gives DIR/<its name>. By default every line is translated as
a text of its own, the bytes of ``lirno-convert -z`` over the lines, and a
large file is cut into blocks of --blocksize bytes that the workers share.
With --whole each file is translated as one text, the bytes of
``lirno-convert --keep-links FILE``.

Without --scheduler the script starts a cluster of --workers processes on
this machine (the loopback only). With --scheduler tcp://HOST:8786 it uses a
cluster started by ``dask scheduler`` and ``dask worker`` on other machines:
each worker needs the python3-lirno package and must read the input files at
the same paths (a shared file system, or URLs that Dask reads, such as
s3:// or hdfs://).
"""

import argparse
import os
import sys

import dask.bag
import distributed

import lirno


def translate_lines(records, options):
    """One partition of (line, path) pairs: each line translated on its own,
    on all the worker's cores."""
    records = list(records)
    texts = lirno.translate_many([line for line, _ in records], **options)
    return [(text, path) for text, (_, path) in zip(texts, records)]


def translate_file(path, options):
    """One whole file as one text."""
    with open(path, encoding="utf-8", newline="") as f:
        return lirno.translate(f.read(), **options), path


def output_path(out_dir, path):
    return os.path.join(out_dir, os.path.basename(path))


def main(argv=None):
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("files", nargs="+", metavar="FILE")
    parser.add_argument("--out", required=True, help="the folder of the results")
    parser.add_argument("--scheduler", help="the address of a running scheduler")
    parser.add_argument("--workers", type=int, default=2,
                        help="worker processes of a cluster on this machine")
    parser.add_argument("--whole", action="store_true",
                        help="translate each file as one text")
    parser.add_argument("--blocksize", type=int, default=1 << 24,
                        help="bytes of a file per partition, by lines")
    parser.add_argument("--no-keep-links", dest="keep_links",
                        action="store_false",
                        help="read links as translit like any text")
    args = parser.parse_args(argv)
    options = {"keep_links": args.keep_links}
    os.makedirs(args.out, exist_ok=True)

    if args.scheduler:
        client = distributed.Client(args.scheduler)
        cluster = None
    else:
        cluster = distributed.LocalCluster(
            n_workers=args.workers, threads_per_worker=1, processes=True,
            host="127.0.0.1", dashboard_address=None)
        client = distributed.Client(cluster)
    try:
        if args.whole:
            bag = dask.bag.from_sequence(args.files, npartitions=len(args.files))
            for text, path in bag.map(translate_file, options).compute():
                with open(output_path(args.out, path), "w", encoding="utf-8",
                          newline="") as f:
                    f.write(text)
        else:
            # Lines end at line feeds only, and keep them: a CR LF stays.
            bag = dask.bag.read_text(args.files, blocksize=args.blocksize,
                                     linedelimiter="\n", encoding="utf-8",
                                     include_path=True)
            outputs = {}
            for path in args.files:
                open(output_path(args.out, path), "w").close()
            # The partitions come back in the order of the files and of
            # their lines.
            for text, path in bag.map_partitions(translate_lines, options).compute():
                if path not in outputs:
                    outputs[path] = open(output_path(args.out, path), "a",
                                         encoding="utf-8", newline="")
                outputs[path].write(text)
            for f in outputs.values():
                f.close()
    finally:
        client.close()
        if cluster is not None:
            cluster.close()
    return 0


if __name__ == "__main__":
    sys.exit(main())
