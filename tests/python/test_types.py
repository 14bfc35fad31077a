"""The module's type hints, as a type checker reads them: mypy --strict
accepts the package and a caller's right use of it, refuses a wrong one,
and the extension's stub matches the built extension."""

import os
import subprocess
import sys

import lirno

RIGHT = """
import lirno
a: str = lirno.translate("privet", direction="latin", letters={26: "w"})
b: lirno.Explanation = lirno.translate("privet", explain=True)
c: list[str] = lirno.translate_many(iter(["a"]), threads=2)
t = lirno.Translator(latin_scheme="iso9")
d: str = t.translate("x")
e: int = t.translate("x", explain=True).changes[0].end
g: str = t.translate("x", explain=True).changes[0].runner_up
f: bool = t.has_dictionary
"""

WRONG = """
import lirno
a: int = lirno.translate("privet")
b: str = lirno.translate("privet", explain=True)
lirno.translate("privet", direction="up")
"""


def mypy(tmp_path, *args):
    """mypy with the package as source of its own: on PYTHONPATH it would
    count as installed, and its own faults would not be reported."""
    env = dict(os.environ, MYPYPATH=os.path.dirname(os.path.dirname(lirno.__file__)))
    env.pop("PYTHONPATH", None)
    return subprocess.run(
        [sys.executable, "-m", "mypy", "--strict", "--no-error-summary",
         "--cache-dir", str(tmp_path / "cache"), *args],
        env=env, stdout=subprocess.PIPE, text=True, cwd=tmp_path)


def test_hints_pass_a_right_use_and_refuse_a_wrong_one(tmp_path):
    (tmp_path / "right.py").write_text(RIGHT)
    (tmp_path / "wrong.py").write_text(WRONG)
    done = mypy(tmp_path, "right.py")
    assert done.returncode == 0, done.stdout
    done = mypy(tmp_path, "wrong.py")
    assert done.returncode == 1
    for line in (3, 4, 5):
        assert "wrong.py:%d: error" % line in done.stdout, done.stdout


def test_stub_matches_the_extension(tmp_path):
    # pybind11's classes have a metaclass of their own, which no stub says.
    (tmp_path / "allow").write_text("lirno._lirno.Translator\n")
    done = subprocess.run(
        [sys.executable, "-m", "mypy.stubtest", "lirno._lirno",
         "--allowlist", str(tmp_path / "allow"),
         "--mypy-config-file", os.devnull],
        stdout=subprocess.PIPE, text=True, cwd=tmp_path)
    assert done.returncode == 0, done.stdout
