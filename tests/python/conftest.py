"""What the module's tests share: lirno-convert as the reference, and the
sample text."""

import os
import subprocess
from pathlib import Path

import pytest


def run_convert(args, data: bytes) -> bytes:
    """Returns what lirno-convert writes for the input with the arguments
    (the built-in spellings, whatever the settings say)."""
    done = subprocess.run(
        [os.environ["LIRNO_CONVERT"], "--default-rules", *args],
        input=data,
        stdout=subprocess.PIPE,
        check=True,
    )
    return done.stdout


def explain_convert(text: str) -> list:
    """lirno-convert --explain's lines for the text: (the rules' word, the
    reading chosen, the runner-up) for each word the dictionary changed."""
    done = subprocess.run(
        [os.environ["LIRNO_CONVERT"], "--default-rules", "--explain"],
        input=text.encode(),
        stdout=subprocess.DEVNULL,
        stderr=subprocess.PIPE,
        check=True,
    )
    return [tuple(line.split("\t")) for line in done.stderr.decode().splitlines()]


def convert_records(lines, args=()) -> list:
    """lirno-convert -z over the texts: each one translated on its own."""
    out = run_convert(["-z", *args], "\0".join(lines).encode() + b"\0")
    return out.decode().split("\0")[:-1]


@pytest.fixture(scope="session")
def sample() -> str:
    return Path(os.environ["LIRNO_SAMPLE"]).read_text(encoding="utf-8")


@pytest.fixture(scope="session")
def sample_lines(sample) -> list:
    """The sample's lines, each with its line break, a few times over with a
    number each, so that there are many more texts than cores."""
    lines = sample.splitlines(keepends=True)
    return [f"{n} {line}" for n in range(40) for line in lines]
