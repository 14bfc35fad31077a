#!/usr/bin/python3
"""Translates a corpus of UTF-8 text files on a Dask cluster with lirno.

    dask_corpus.py --out DIR [--scheduler ADDRESS | --workers N] [--whole]
                   [--blocksize BYTES] [--no-keep-links] FILE...

Each input FILE gives DIR/<its name>. By default every line is translated as
a text of its own, the bytes of ``lirno-convert -z`` over the
lines, and a large file is cut at line ends into blocks of about --blocksize
bytes that the workers share. With --whole each file is translated as one
text, the bytes of ``lirno-convert FILE``.

The workers read the inputs and write the results themselves (a block's
result goes to a part file that the client joins), so the corpus never
passes through the client. Without --scheduler the script starts a cluster
of --workers processes on this machine (the loopback only). With
--scheduler tcp://HOST:8786 it uses a cluster started by ``dask scheduler``
and ``dask worker`` on other machines: each worker needs the python3-lirno
package and must reach the inputs and DIR at the same paths (a shared file
system).
"""

import argparse
import io
import os
import shutil
import sys

import dask
import dask.bytes
import distributed

import lirno


def translate_block(block, part, options):
    """Translates one block of a file, each line on its own, on all the
    worker's cores, into the part file; returns the part's path."""
    lines = list(io.StringIO(block.decode("utf-8"), newline="\n"))
    with open(part, "w", encoding="utf-8", newline="") as f:
        f.write("".join(lirno.translate_many(lines, **options)))
    return part


def translate_file(path, output, options):
    """Translates one whole file as one text into the output."""
    with open(path, encoding="utf-8", newline="") as f:
        text = lirno.translate(f.read(), **options)
    with open(output, "w", encoding="utf-8", newline="") as f:
        f.write(text)
    return output


def join_parts(parts, output):
    """Joins the part files of one input, in order, into its output."""
    with open(output, "wb") as out:
        for part in parts:
            with open(part, "rb") as f:
                shutil.copyfileobj(f, out)
            os.remove(part)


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
                        help="bytes of a file per block, cut at line ends")
    parser.add_argument("--no-keep-links", dest="keep_links",
                        action="store_false",
                        help="read links as translit like any text")
    args = parser.parse_args(argv)
    options = {"keep_links": args.keep_links}
    out = os.path.abspath(args.out)
    os.makedirs(out, exist_ok=True)
    files = [os.path.abspath(path) for path in args.files]
    outputs = [os.path.join(out, os.path.basename(path)) for path in files]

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
            tasks = [dask.delayed(translate_file)(path, output, options)
                     for path, output in zip(files, outputs)]
            dask.compute(*tasks)
        else:
            # The blocks of each file, cut right after a line feed.
            _, blocks, _ = dask.bytes.read_bytes(
                files, delimiter=b"\n", blocksize=args.blocksize, sample=False,
                include_path=True)
            parts = [[dask.delayed(translate_block)(
                         block, "%s.part%06d" % (output, k), options)
                      for k, block in enumerate(file_blocks)]
                     for file_blocks, output in zip(blocks, outputs)]
            done = dask.compute(*parts)
            for file_parts, output in zip(done, outputs):
                join_parts(file_parts, output)
    finally:
        client.close()
        if cluster is not None:
            cluster.close()
    return 0


if __name__ == "__main__":
    sys.exit(main())
